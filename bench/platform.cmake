# Drawing on the software surfaces, the whole-screen fill and copy, and
# loading the demo game's pictures.
if(TARGET rd_window_headless)
  roster_bench(platform_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_bench.cpp LIBS rd_demogame rd_window_headless)
endif()
