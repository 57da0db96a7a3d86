# The parent, formation and skill pickers and the skills panel, run in this
# process on the headless backend.
roster_test(pickers_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/pickers_test.cpp LIBS rd_persons rd_window_headless)
