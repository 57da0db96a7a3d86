# Whole-process start-up of rosterdesk (the scripted runner, one frame) on the
# demo game folder, against plain reads of its files and a trivial process.
if(TARGET rosterdesk-script)
  roster_bench(startup_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/demo_folder.cpp)
  target_compile_definitions(startup_bench PRIVATE RUNNER_PATH="$<TARGET_FILE:rosterdesk-script>"
                                                  DEMOGEN_PATH="$<TARGET_FILE:rosterdemo-gen>")
  add_dependencies(startup_bench rosterdesk-script rosterdemo-gen)
endif()

# The desktop rosterdesk under a real display, exec to first frame: a probe
# library preloaded into it ends the process once the first frame is shown.
if(TARGET rosterdesk AND TARGET rd_window_sdl)
  add_library(first_frame_probe SHARED ${CMAKE_CURRENT_LIST_DIR}/first_frame_probe.cpp)
  target_link_libraries(first_frame_probe PRIVATE PkgConfig::SDL2 ${CMAKE_DL_LIBS})
  roster_bench(window_startup_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_startup_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_folder.cpp)
  target_compile_definitions(window_startup_bench PRIVATE ROSTERDESK_PATH="$<TARGET_FILE:rosterdesk>"
    PROBE_PATH="$<TARGET_FILE:first_frame_probe>" DEMOGEN_PATH="$<TARGET_FILE:rosterdemo-gen>")
  add_dependencies(window_startup_bench rosterdesk first_frame_probe rosterdemo-gen)
endif()
