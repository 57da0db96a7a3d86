# The person list: the screen, its sort and search and the 人物編集 flow in
# this process on the headless backend; the sort against the plain selection
# scan on the demo persons.
roster_test(person_list_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/person_list_test.cpp ${CMAKE_CURRENT_LIST_DIR}/person_list_sort_test.cpp
  LIBS rd_persons rd_store rd_demogame rd_window_headless)

# The list in the real program through the scripted runner and its dump.
roster_program_test(person_list_program_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/person_list_program_test.cpp
  LIBS rd_tables)
