# SPDX-License-Identifier: MIT
# sketra_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [GUI])
#
# One executable per unit. The test main points the XDG folders and TMPDIR at
# a fresh temporary folder before anything runs, so no test ever touches the
# real home folder; GUI tests also get an offscreen QApplication.
find_package(GTest REQUIRED)

function(sketra_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_GUI)
    target_link_libraries(${name} PRIVATE sketra_gui_test_main)
  else()
    target_link_libraries(${name} PRIVATE sketra_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SKETRA_BIN_DIR=${SKETRA_BIN_DIR};SKETRA_EMPTY_CATALOGUE=${SKETRA_EMPTY_CATALOGUE};SKETRA_FIXTURES=${CMAKE_SOURCE_DIR}/../shared/fixtures;${SKETRA_SANITIZER_ENVIRONMENT}"
    TIMEOUT ${SKETRA_TEST_TIMEOUT})
endfunction()
