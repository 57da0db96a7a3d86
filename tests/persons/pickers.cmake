# The parent, formation and skill pickers and the skills panel, run in this
# process on the headless backend.
roster_test(pickers_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/pickers_test.cpp LIBS rd_persons rd_window_headless)

# The pickers opened from the person editor, end to end through the scripted runner.
if(TARGET rosterdesk-script)
  roster_test(pickers_program_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/pickers_program_test.cpp LIBS rd_tables)
  target_compile_definitions(pickers_program_tests PRIVATE RUNNER_PATH="$<TARGET_FILE:rosterdesk-script>")
  add_dependencies(pickers_program_tests rosterdesk-script)
endif()
