# cmake -DPROGRAM=path -DNAME=name -DVERSION=x.y.z -DWORK=folder -P version_check.cmake
# Runs "PROGRAM --version" in an empty WORK folder: it must print exactly
# "NAME VERSION", exit with 0 and leave the folder empty.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} --version WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "${NAME} --version: exit code ${code}\n${out}${err}")
endif()
if(NOT out STREQUAL "${NAME} ${VERSION}\n")
  message(FATAL_ERROR "${NAME} --version printed \"${out}\", not \"${NAME} ${VERSION}\"")
endif()
file(GLOB left ${WORK}/*)
if(left)
  message(FATAL_ERROR "${NAME} --version left files behind: ${left}")
endif()
