# The parent, formation and skill pickers and the skills panel, run in this
# process on the headless backend.
roster_test(pickers_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/pickers_test.cpp LIBS rd_persons rd_window_headless)

# The pickers opened from the person editor, end to end through the scripted runner.
roster_program_test(pickers_program_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/pickers_program_test.cpp LIBS rd_tables)
