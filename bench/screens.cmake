# Frames of every screen on the full-scale demo game folder, one program:
# each screen adds its cases in a bench/screens_*.cpp file of its own.
file(GLOB screen_bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/screens_*.cpp)
if(TARGET rd_window_headless AND screen_bench_sources)
  roster_bench(screens_bench SOURCES ${screen_bench_sources} ${CMAKE_CURRENT_LIST_DIR}/demo_folder.cpp
    LIBS rd_app rd_demogame rd_window_headless)
endif()
