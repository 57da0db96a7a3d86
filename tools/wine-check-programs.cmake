# Programs that check the Windows backend and host services on their own
# (under Wine on the build machine, or on Windows): tools/wine-check.sh runs
# them. They are not part of what is shipped.
if(TARGET rd_window_win32)
  add_executable(window-smoke WIN32 ${CMAKE_CURRENT_LIST_DIR}/window_smoke.cpp)
  target_link_libraries(window-smoke PRIVATE rd_window_win32)

  add_executable(host-check ${CMAKE_CURRENT_LIST_DIR}/host_check.cpp)
  target_link_libraries(host-check PRIVATE rd_host)

  add_executable(win32-poke ${CMAKE_CURRENT_LIST_DIR}/win32_poke.cpp)
  target_link_libraries(win32-poke PRIVATE user32)
endif()
