# The layer check: every subsystem library lists, in its folder's
# CMakeLists.txt, each library whose headers its code includes, and the
# libraries form no cycle. Run as
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayers.cmake
# (CTest runs it as the test LayerCheck). A quoted #include is looked up as
# the compiler does: beside the including file, in the subsystem's own
# folder, under src/ (a library's staged root holds its folder under its
# name: "tills/SysTillPickup.h"), then in every other subsystem's folder;
# an #include <...> the same way but for the including file's folder.
# Includes that name no file of src/ (Qt, the system, generated files) are
# not judged. The build refuses most of what this check names (a library
# shows its headers to the libraries that list it only); the check names
# the file and the library, and also refuses what the compiler would let
# through:
# - an include that climbs out of a folder ("../cashoffice/SysCofDay.h");
# - a platform library that lists more of Qt than Qt6::Core and Qt6::Gui
#   (it sits below every screen).
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: pass -DSOURCE_DIR=<repository>")
endif()
set(_src "${SOURCE_DIR}/src")

# Subsystems and the corvane_* libraries each one lists (DEPENDS of
# corvane_subsystem, or a later target_link_libraries of its library).
set(_subsystems "")
file(GLOB _lists "${_src}/*/CMakeLists.txt")
foreach(_list IN LISTS _lists)
  file(READ "${_list}" _text)
  string(REGEX MATCH "corvane_subsystem\\(([a-z_]+)" _m "${_text}")
  if(NOT _m)
    continue()
  endif()
  set(_name "${CMAKE_MATCH_1}")
  get_filename_component(_dir "${_list}" DIRECTORY)
  get_filename_component(_folder "${_dir}" NAME)
  list(APPEND _subsystems ${_name})
  set(_folder_${_name} "${_folder}")
  set(_deps_${_name} "")
  string(REGEX MATCHALL "corvane_subsystem\\([^)]*\\)" _calls "${_text}")
  string(REGEX MATCHALL "target_link_libraries\\(corvane_${_name}[ \t\r\n][^)]*\\)" _links "${_text}")
  foreach(_call IN LISTS _calls _links)
    string(REGEX MATCHALL "corvane_[a-z_]+" _names "${_call}")
    foreach(_n IN LISTS _names)
      string(REGEX REPLACE "^corvane_" "" _n "${_n}")
      if(NOT _n STREQUAL _name AND NOT _n STREQUAL "subsystem")
        list(APPEND _deps_${_name} ${_n})
      endif()
    endforeach()
  endforeach()
endforeach()

# Which subsystem folder holds a file (empty when none).
function(_owner path out)
  set(_o "")
  foreach(_s IN LISTS _subsystems)
    string(FIND "${path}" "${_src}/${_folder_${_s}}/" _at)
    if(_at EQUAL 0)
      set(_o ${_s})
    endif()
  endforeach()
  set(${out} "${_o}" PARENT_SCOPE)
endfunction()

set(_faults "")
foreach(_s IN LISTS _subsystems)
  set(_root "${_src}/${_folder_${_s}}")
  file(GLOB_RECURSE _files "${_root}/*.cpp" "${_root}/*.h" "${_root}/*.inc")
  foreach(_file IN LISTS _files)
    file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    get_filename_component(_here "${_file}" DIRECTORY)
    foreach(_line IN LISTS _lines)
      string(REGEX MATCH "[\"<]([^\">]+)[\">]" _m "${_line}")
      set(_inc "${CMAKE_MATCH_1}")
      if(_line MATCHES "include[ \t]*<")
        set(_shown "<${_inc}>")
      else()
        set(_shown "\"${_inc}\"")
      endif()
      if(_inc MATCHES "(^|/)\\.\\./")
        file(RELATIVE_PATH _rf "${SOURCE_DIR}" "${_file}")
        string(APPEND _faults
          "  ${_rf} includes ${_shown}: an include names a header of its own folder or of a listed library, never a path out of the folder\n")
        continue()
      endif()
      set(_found "")
      if(_line MATCHES "include[ \t]*<")
        set(_candidates "${_root}/${_inc}" "${_src}/${_inc}")
      else()
        set(_candidates "${_here}/${_inc}" "${_root}/${_inc}" "${_src}/${_inc}")
      endif()
      foreach(_o IN LISTS _subsystems)
        list(APPEND _candidates "${_src}/${_folder_${_o}}/${_inc}")
      endforeach()
      foreach(_c IN LISTS _candidates)
        if(NOT _found AND EXISTS "${_c}" AND NOT IS_DIRECTORY "${_c}")
          set(_found "${_c}")
        endif()
      endforeach()
      if(NOT _found)
        continue()
      endif()
      _owner("${_found}" _by)
      if(NOT _by OR _by STREQUAL _s)
        continue()
      endif()
      list(FIND _deps_${_s} ${_by} _listed)
      if(_listed EQUAL -1)
        file(RELATIVE_PATH _rf "${SOURCE_DIR}" "${_file}")
        file(RELATIVE_PATH _rh "${SOURCE_DIR}" "${_found}")
        string(APPEND _faults
          "  ${_rf} includes ${_shown} (${_rh}), but src/${_folder_${_s}}/CMakeLists.txt does not list corvane_${_by}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# The platform library sits below every screen: of Qt it uses the core and
# the graphics module only.
list(FIND _subsystems platform _at)
if(NOT _at EQUAL -1)
  file(READ "${_src}/${_folder_platform}/CMakeLists.txt" _text)
  string(REGEX MATCHALL "Qt6::[A-Za-z]+" _qt "${_text}")
  list(REMOVE_DUPLICATES _qt)
  list(REMOVE_ITEM _qt Qt6::Core Qt6::Gui)
  if(_qt)
    string(REPLACE ";" ", " _qt "${_qt}")
    string(APPEND _faults
      "  src/${_folder_platform}/CMakeLists.txt links ${_qt}: the platform library uses Qt6::Core and Qt6::Gui only\n")
  endif()
endif()

# The listed libraries must form layers: no library reaches itself.
function(_visit node path)
  list(FIND path ${node} _at)
  if(NOT _at EQUAL -1)
    list(SUBLIST path ${_at} -1 _loop)
    list(APPEND _loop ${node})
    string(REPLACE ";" " -> corvane_" _shown "${_loop}")
    set(_cycle "corvane_${_shown}" PARENT_SCOPE)
    return()
  endif()
  list(APPEND path ${node})
  foreach(_d IN LISTS _deps_${node})
    if(DEFINED _deps_${_d})
      _visit(${_d} "${path}")
      if(_cycle)
        set(_cycle "${_cycle}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()
foreach(_s IN LISTS _subsystems)
  set(_cycle "")
  _visit(${_s} "")
  if(_cycle)
    string(APPEND _faults "  the libraries call one another in a circle: ${_cycle}\n")
    break()
  endif()
endforeach()

if(_faults)
  message(FATAL_ERROR "Layer check failed:\n${_faults}"
    "A unit includes headers of its own folder and of the libraries on its folder's "
    "corvane_subsystem(... DEPENDS ...) line only; where two subsystems must call each other, "
    "one reaches the other through a hook registered at start-up.")
endif()
message(STATUS "Layer check: every subsystem includes only the libraries it lists")
