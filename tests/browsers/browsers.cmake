# The skill and formation browsers, run in this process on the headless backend.
roster_test(browsers_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/browsers_test.cpp LIBS rd_browsers rd_window_headless)
