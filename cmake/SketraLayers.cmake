# SPDX-License-Identifier: MIT
# sketra_include_rule(NAME FILES_OF FOLDER... GUARDING FOLDER MAY_INCLUDE FOLDER... BEFORE TARGET...)
#
# Before any of the targets after BEFORE is compiled, the build reads every
# #include of the files under the folders after FILES_OF and stops at one
# that names a header of the GUARDING folder outside the folders after
# MAY_INCLUDE (checklayerincludes.cmake). Folders are paths from the project
# root.
function(sketra_include_rule name)
  cmake_parse_arguments(R "" "GUARDING" "FILES_OF;MAY_INCLUDE;BEFORE" ${ARGN})
  set(files "")
  foreach(folder IN LISTS R_FILES_OF)
    # The check reruns whenever a file of the folders changes or is added.
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  string(REPLACE ";" "," fromText "${R_FILES_OF}")
  string(REPLACE ";" "," allowedText "${R_MAY_INCLUDE}")
  set(script ${PROJECT_SOURCE_DIR}/cmake/checklayerincludes.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFROM=${fromText} -DGUARDED=${R_GUARDING}
            -DALLOWED=${allowedText} -DSTAMP=${stamp} -P ${script}
    DEPENDS ${files} ${script} ${PROJECT_SOURCE_DIR}/cmake/sourcefiles.cmake
    COMMENT "Checking the includes of ${fromText}"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  foreach(target IN LISTS R_BEFORE)
    add_dependencies(${target} ${name}_includes)
  endforeach()
endfunction()

# sketra_layer(NAME [USES LAYER...])
#
# One layer of the program: the folder main/NAME becomes the static library
# sketra_NAME, and its CMakeLists.txt adds the sources and the outside
# libraries. A layer may use the layers named after USES and every layer
# those may use, nothing else of main/: the build refuses an include of a
# header of any other layer. Declare the layers from the bottom up.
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

  add_library(sketra_${name} STATIC)
  target_include_directories(sketra_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(lower IN LISTS L_USES)
    target_link_libraries(sketra_${name} PUBLIC sketra_${lower})
  endforeach()

  list(TRANSFORM reach PREPEND main/ OUTPUT_VARIABLE reachFolders)
  sketra_include_rule(sketra_${name} FILES_OF main/${name} GUARDING main MAY_INCLUDE ${reachFolders}
                      BEFORE sketra_${name})

  add_subdirectory(${name})
endfunction()
