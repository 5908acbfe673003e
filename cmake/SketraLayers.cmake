# SPDX-License-Identifier: MIT
# sketra_layer(NAME [USES LAYER...])
#
# One layer of the program: the folder main/NAME becomes the static library
# sketra_NAME, and its CMakeLists.txt adds the sources and the outside
# libraries. A layer may use the layers named after USES and every layer
# those may use, nothing else of main/: before the library is compiled, the
# build reads every #include of the folder and stops at one that names a
# header of any other layer (checklayerincludes.cmake). Declare the layers
# from the bottom up.
function(sketra_layer name)
  cmake_parse_arguments(L "" "" "USES" ${ARGN})
  set(reach ${name})
  foreach(lower IN LISTS L_USES)
    get_property(below GLOBAL PROPERTY SKETRA_LAYER_REACH_${lower})
    if(NOT below)
      message(FATAL_ERROR "main/${name} uses main/${lower}: declare main/${lower} first")
    endif()
    list(APPEND reach ${below})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY SKETRA_LAYER_REACH_${name} ${reach})

  set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  add_library(sketra_${name} STATIC)
  target_include_directories(sketra_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(lower IN LISTS L_USES)
    target_link_libraries(sketra_${name} PUBLIC sketra_${lower})
  endforeach()

  # The check reruns whenever a file of the folder changes or is added.
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
  string(REPLACE ";" "," reachText "${reach}")
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/checklayerincludes.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${name} -DREACH=${reachText} -DMAIN=${CMAKE_CURRENT_SOURCE_DIR}
            -DSTAMP=${stamp} -P ${script}
    DEPENDS ${files} ${script}
    COMMENT "Checking the includes of main/${name}"
    VERBATIM)
  add_custom_target(sketra_${name}_includes DEPENDS ${stamp})
  add_dependencies(sketra_${name} sketra_${name}_includes)

  add_subdirectory(${name})
endfunction()
