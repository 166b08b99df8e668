# Builds the fixture beside this file twice: as it is, which must compile,
# and with a unit of the till that includes a header of the ledger or the
# base (libraries the till reaches through the sales but does not list),
# in each way an include can be written, which must not. Run as
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder>
#         [-DGENERATOR=<generator> -DCXX=<compiler>] -P CompilePlanted.cmake
# (CTest passes the build's own generator and compiler).
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "CompilePlanted: pass -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder>")
endif()
set(_fixture "${WORK_DIR}/fixture")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/" DESTINATION "${_fixture}" PATTERN "CompilePlanted.cmake" EXCLUDE)

function(_build what out)
  set(_with "")
  if(GENERATOR)
    list(APPEND _with -G "${GENERATOR}")
  endif()
  if(CXX)
    list(APPEND _with -DCMAKE_CXX_COMPILER=${CXX})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${_fixture}" -B "${WORK_DIR}/build" ${_with}
                          -DCORVANE_SOURCE_DIR=${SOURCE_DIR}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _log ERROR_VARIABLE _log)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "the fixture did not configure (${what}):\n${_log}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK_DIR}/build"
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _log ERROR_VARIABLE _log)
  set(${out} ${_rc} PARENT_SCOPE)
  set(_log "${_log}" PARENT_SCOPE)
endfunction()

_build("as it is" _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "the fixture with every include listed does not build:\n${_log}")
endif()

foreach(_include "\"Ledger.h\"" "\"ledger/Ledger.h\"" "<Ledger.h>" "\"Base.h\"" "<base/Base.h>")
  file(WRITE "${_fixture}/src/till/Planted.cpp" "#include ${_include}\nint planted() { return 0; }\n")
  _build("${_include}" _rc)
  if(_rc EQUAL 0)
    message(FATAL_ERROR "the till's unit that includes ${_include} compiled, though src/till/CMakeLists.txt does not list its library")
  endif()
  if(NOT _log MATCHES "No such file or directory")
    message(FATAL_ERROR "the build with ${_include} failed, but not for the include:\n${_log}")
  endif()
  message(STATUS "refused: #include ${_include}")
  file(REMOVE "${_fixture}/src/till/Planted.cpp")
endforeach()
message(STATUS "an include of a library the folder does not list does not compile")
