# rostertool: export, import and diff of every slot.
roster_bench(tool_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/tool_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/demo_folder.cpp
  LIBS rd_tool rd_demogame rd_host)
