# The castle map picker in this process on the headless backend.
roster_test(castle_map_tests SOURCES castle_map_test.cpp LIBS rd_castlemap rd_window_headless)
target_include_directories(castle_map_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/shell)

# The pickers opened from the person editor, end to end through the scripted
# runner on the demo game.
if(TARGET rosterdesk-script)
  roster_test(castle_map_program_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/castle_map_program_test.cpp
    LIBS rd_tables rd_demogame)
  target_include_directories(castle_map_program_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/shell)
  target_compile_definitions(castle_map_program_tests PRIVATE RUNNER_PATH="$<TARGET_FILE:rosterdesk-script>")
  add_dependencies(castle_map_program_tests rosterdesk-script)
endif()
