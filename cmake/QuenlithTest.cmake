# One way to add a test. A test is named `<layer>.<name>`, carries its layer
# as its CTest label (`ctest -L data` runs the data layer's tests) and, unless
# COMMAND is given, is the executable `<name>` built from `<name>.cpp`.
#
#   quenlith_add_test(tst_something
#     [SOURCE file.cpp]          another source than <name>.cpp
#     [DEFINITIONS ...]          compile definitions
#     [ENVIRONMENT ...]          more environment for the run (NAME=value ...)
#     [PROGRAM]                  the test starts the real program: it is built
#                                first and its path is QUENLITH_BINARY
#     [COMMAND ...]              a script instead of an executable
#     [TIMEOUT seconds])         300 unless given
#
# Each test folder sets its layer and what its tests link and run with:
#   QUENLITH_TEST_LAYER        os, data, db, ui, grid or app
#   QUENLITH_TEST_LIBS         the libraries every test of the folder links
#   QUENLITH_TEST_ENVIRONMENT  the environment every test of the folder runs in
function(quenlith_add_test name)
  cmake_parse_arguments(ARG "PROGRAM" "SOURCE;TIMEOUT" "DEFINITIONS;ENVIRONMENT;COMMAND" ${ARGN})
  if(NOT QUENLITH_TEST_LAYER)
    message(FATAL_ERROR "quenlith_add_test(${name}): QUENLITH_TEST_LAYER is not set in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(test ${QUENLITH_TEST_LAYER}.${name})
  if(ARG_COMMAND)
    add_test(NAME ${test} COMMAND ${ARG_COMMAND})
  else()
    if(NOT ARG_SOURCE)
      set(ARG_SOURCE ${name}.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCE})
    target_link_libraries(${name} PRIVATE ${QUENLITH_TEST_LIBS})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    if(ARG_PROGRAM)
      target_compile_definitions(${name} PRIVATE QUENLITH_BINARY="$<TARGET_FILE:quenlith>")
      add_dependencies(${name} quenlith)
    endif()
    add_test(NAME ${test} COMMAND ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${test} PROPERTIES LABELS ${QUENLITH_TEST_LAYER} TIMEOUT ${ARG_TIMEOUT})
  set(environment ${QUENLITH_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
  if(environment)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()
