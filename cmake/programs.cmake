# The programs a player gets, and the one version number of the release.
#
# The version is the project's (project(... VERSION) in CMakeLists.txt): it
# names the console programs' --version line, the Windows version resource
# and the package (tools/windows-build.sh --package reads it from
# release.txt below).

set(ROSTER_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# roster_version.h: ROSTER_VERSION, the version as a string literal.
configure_file(${ROSTER_CMAKE_DIR}/roster_version.h.in ${PROJECT_BINARY_DIR}/generated/roster_version.h @ONLY)
add_library(rd_version INTERFACE)
target_include_directories(rd_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

# roster_program(target DESCRIPTION text [CONSOLE])
# Marks an executable as one of the programs the players get:
#   - it may include roster_version.h;
#   - on Windows it carries the application manifest (windows/program.manifest)
#     and a version resource with the description (shown in Explorer's
#     properties), the product name and the version;
#   - it goes into the Windows package (release.txt);
#   - CONSOLE: it answers --version with "<target> <version>", checked by a
#     test (tests/programs).
function(roster_program target)
  cmake_parse_arguments(P "CONSOLE" "DESCRIPTION" "" ${ARGN})
  if(NOT P_DESCRIPTION)
    message(FATAL_ERROR "roster_program(${target}): DESCRIPTION is missing")
  endif()
  target_link_libraries(${target} PRIVATE rd_version)
  set_property(GLOBAL APPEND PROPERTY ROSTER_PROGRAMS ${target})
  if(P_CONSOLE)
    set_property(GLOBAL APPEND PROPERTY ROSTER_CONSOLE_PROGRAMS ${target})
  endif()
  if(WIN32)
    set(ROSTER_PROGRAM_NAME ${target})
    set(ROSTER_PROGRAM_DESCRIPTION "${P_DESCRIPTION}")
    set(ROSTER_MANIFEST ${ROSTER_CMAKE_DIR}/windows/program.manifest)
    set(resources ${CMAKE_CURRENT_BINARY_DIR}/${target}-program.rc)
    configure_file(${ROSTER_CMAKE_DIR}/windows/program.rc.in ${resources} @ONLY)
    target_sources(${target} PRIVATE ${resources})
    # The manifest is read by the resource compiler, not included by the
    # preprocessor, so its changes are named here.
    set_property(SOURCE ${resources} APPEND PROPERTY OBJECT_DEPENDS ${ROSTER_MANIFEST})
  endif()
endfunction()

# release.txt in the build folder: "version X.Y.Z", then "program NAME PATH"
# for each program of the package. Called once every program is defined.
function(roster_write_release_list)
  get_property(programs GLOBAL PROPERTY ROSTER_PROGRAMS)
  set(lines "version ${PROJECT_VERSION}\n")
  foreach(program ${programs})
    string(APPEND lines "program ${program} $<TARGET_FILE:${program}>\n")
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/release.txt CONTENT "${lines}")
endfunction()
