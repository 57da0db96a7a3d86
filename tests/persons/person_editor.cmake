# The person editor: in this process on the headless backend, and end to end
# through the scripted runner.
roster_test(person_editor_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/person_editor_test.cpp
  LIBS rd_persons rd_store rd_window_headless)
roster_program_test(person_editor_program_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/person_editor_program_test.cpp
  LIBS rd_tables)
