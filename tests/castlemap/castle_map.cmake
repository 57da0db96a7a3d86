# The castle map picker in this process on the headless backend.
roster_test(castle_map_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/castle_map_test.cpp LIBS rd_castlemap rd_window_headless)

# The pickers opened from the person editor, end to end through the scripted
# runner on the demo game.
roster_program_test(castle_map_program_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/castle_map_program_test.cpp
  LIBS rd_tables rd_demogame)
