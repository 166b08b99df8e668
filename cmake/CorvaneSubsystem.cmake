# One static library per subsystem folder. Sources are picked up from the
# folder and its forms/ sub-folder, so a new unit needs no edit here.
function(corvane_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # Headers stay in the list so that moc sees every Q_OBJECT class, also
  # one added after the build folder was made.
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(corvane_${name} STATIC ${_src})
    target_include_directories(corvane_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                                                      ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(corvane_${name} PUBLIC ${ARG_DEPENDS})
  else()
    # A subsystem with no units yet still has a target others can name.
    add_library(corvane_${name} INTERFACE)
    target_include_directories(corvane_${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}
                                                         ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(corvane_${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# One test executable per subsystem, every test case registered with CTest.
# It links its own subsystem's library and the DEPENDS it names.
function(corvane_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(test_${name} ${_src} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(test_${name} PRIVATE corvane_${name} corvane_testsupport GTest::gtest GTest::gmock ${ARG_DEPENDS})
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()

# A module library (src/modules/<name>, see src/platform/Module.h): built
# as libcorvane_<name>.so into the build's module folder and loaded by the
# program the first time it is needed, never linked. It sees the platform's
# headers (the interface it implements) but links none of the program's
# libraries: only Qt and the outside libraries it names in LIBS.
function(corvane_module name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(corvane_${name} MODULE ${_src})
  target_include_directories(corvane_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src/platform)
  target_link_libraries(corvane_${name} PRIVATE Qt6::Core ${ARG_LIBS})
  target_link_options(corvane_${name} PRIVATE -Wl,--no-undefined)
  set_target_properties(corvane_${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CORVANE_MODULE_DIR})
  # Every program reaches the modules through the platform library: they
  # are built before it.
  add_dependencies(corvane_platform corvane_${name})
endfunction()
