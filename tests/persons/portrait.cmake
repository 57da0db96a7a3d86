# The portrait picker, run in this process on the headless backend.
roster_test(portrait_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/portrait_test.cpp LIBS rd_persons rd_window_headless)
