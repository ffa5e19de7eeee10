# Build helpers shared by every folder.
#
# kr_library(<target> [LIBS <libs>...] [TEST_LIBS <libs>...])
#   A static library of every *.cpp in the calling folder except *_test.cpp and
#   *_main.cpp, and, when the folder has *_test.cpp files, one GoogleTest program
#   <target>_test registered with ctest. Includes are written from the source root
#   ("platform/recman/record_manager.h").
#
# kr_program(<name> SOURCES <files>... [LIBS <libs>...])
#   An executable in build/bin named as the system names it.
#
# kr_test_program(<name> SOURCES <files>... [LIBS <libs>...])
#   A helper executable for tests, in build/testbin.

function(kr_library target)
  cmake_parse_arguments(A "" "" "LIBS;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_(test|main)\\.cpp$")
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_LIBS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(tests)
    add_executable(${target}_test ${tests})
    set_target_properties(${target}_test PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbin)
    target_link_libraries(${target}_test PRIVATE ${target} ${A_TEST_LIBS}
      GTest::gmock GTest::gtest_main Threads::Threads)
    target_compile_definitions(${target}_test PRIVATE
      KR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KR_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${target}_test DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "KR_SOURCE_DIR=${CMAKE_SOURCE_DIR};KR_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endif()
endfunction()

function(kr_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

function(kr_test_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbin)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt.
macro(kr_add_subfolders)
  file(GLOB _kr_children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_kr_child IN LISTS _kr_children)
    if(IS_DIRECTORY ${_kr_child} AND EXISTS ${_kr_child}/CMakeLists.txt)
      add_subdirectory(${_kr_child})
    endif()
  endforeach()
endmacro()
