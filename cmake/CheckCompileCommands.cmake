# The compiler cache serves a fresh clone only when no compile command
# carries a path of the clone in a definition: such paths reach the code
# through generated units (SysBuildPaths.h, tests/support/TestPaths.h).
# Run as
#   cmake -DCOMMANDS=<build>/compile_commands.json -DSOURCE_DIR=<repository> -P cmake/CheckCompileCommands.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT COMMANDS OR NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckCompileCommands: pass -DCOMMANDS=<compile_commands.json> -DSOURCE_DIR=<repository>")
endif()
file(STRINGS "${COMMANDS}" _lines REGEX "\"command\"")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" _root "${SOURCE_DIR}")
set(_faults "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "-D[A-Za-z_][A-Za-z0-9_]*=[^ ]*${_root}")
    string(REGEX MATCH "-o [^ ]+" _out "${_line}")
    string(REGEX MATCH "-D[A-Za-z_][A-Za-z0-9_]*=[^ ]*${_root}[^ ]*" _def "${_line}")
    string(APPEND _faults "  ${_out}: ${_def}\n")
  endif()
endforeach()
if(_faults)
  message(FATAL_ERROR "compile commands carry a path of this clone in a definition:\n${_faults}")
endif()
message(STATUS "no compile command carries a path of this clone")
