# The castle map picker in this process on the headless backend.
roster_test(castle_map_tests SOURCES castle_map_test.cpp LIBS rd_castlemap rd_window_headless)
target_include_directories(castle_map_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/shell)
