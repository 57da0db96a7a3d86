# Drawing on the software surfaces, the whole-screen fill and copy, and
# loading the demo game's pictures.
if(TARGET rd_window_headless)
  roster_bench(platform_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/demo_folder.cpp
    LIBS rd_demogame rd_window_headless)
endif()

# Presenting to a real window; the desktop backend owns main() and calls
# ApplicationEntry, which runs the benchmarks (run it with DISPLAY set).
if(TARGET rd_window_sdl)
  add_executable(platform_window_bench ${CMAKE_CURRENT_LIST_DIR}/platform_window_bench.cpp)
  target_include_directories(platform_window_bench PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(platform_window_bench PRIVATE benchmark::benchmark)
  roster_window_backend(platform_window_bench rd_window_sdl)
endif()
