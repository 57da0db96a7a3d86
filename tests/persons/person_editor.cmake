# The person editor: in this process on the headless backend, and end to end
# through the scripted runner.
roster_test(person_editor_tests SOURCES person_editor_test.cpp LIBS rd_persons rd_store rd_window_headless)
target_include_directories(person_editor_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/shell)

if(TARGET rosterdesk-script)
  roster_test(person_editor_program_tests SOURCES person_editor_program_test.cpp LIBS rd_tables)
  target_include_directories(person_editor_program_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/shell)
  target_compile_definitions(person_editor_program_tests PRIVATE RUNNER_PATH="$<TARGET_FILE:rosterdesk-script>")
  add_dependencies(person_editor_program_tests rosterdesk-script)
endif()
