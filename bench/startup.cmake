# Whole-process start-up of rosterdesk (the scripted runner, one frame) on the
# demo game folder, against plain reads of its files and a trivial process.
if(TARGET rosterdesk-script)
  roster_bench(startup_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/demo_folder.cpp)
  target_compile_definitions(startup_bench PRIVATE RUNNER_PATH="$<TARGET_FILE:rosterdesk-script>"
                                                  DEMOGEN_PATH="$<TARGET_FILE:rosterdemo-gen>")
  add_dependencies(startup_bench rosterdesk-script rosterdemo-gen)
endif()
