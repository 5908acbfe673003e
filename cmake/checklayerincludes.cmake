# SPDX-License-Identifier: MIT
# cmake -DLAYER=name -DREACH=a,b,... -DMAIN=<main folder> -DSTAMP=<file> -P checklayerincludes.cmake
#
# Fails when a file of main/LAYER includes a header of a layer of main/ that
# is not in REACH (the layer itself and the layers it may use). A header is
# recognised by its path from the project root ("main/window/formmain.h") or
# by its path from the including file's folder ("../window/formmain.h").
# Includes of anything outside main/ are not this check's business.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" reach "${REACH}")
file(GLOB_RECURSE files ${MAIN}/${LAYER}/*.h ${MAIN}/${LAYER}/*.cpp)
set(refused "")
foreach(file IN LISTS files)
  get_filename_component(folder ${file} DIRECTORY)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    set(layer "")
    if(header MATCHES "^main/([^/]+)/")
      set(layer ${CMAKE_MATCH_1})
    else()
      get_filename_component(resolved "${folder}/${header}" ABSOLUTE)
      file(RELATIVE_PATH inMain ${MAIN} ${resolved})
      if(EXISTS ${resolved} AND inMain MATCHES "^([^./][^/]*)/")
        set(layer ${CMAKE_MATCH_1})
      endif()
    endif()
    if(layer AND NOT layer IN_LIST reach)
      file(RELATIVE_PATH shown ${MAIN}/.. ${file})
      string(APPEND refused "\n  ${shown}: #include \"${header}\"")
    endif()
  endforeach()
endforeach()
if(refused)
  string(REPLACE ";" ", " allowed "${reach}")
  message(FATAL_ERROR "main/${LAYER} may include only main/{${allowed}}; these go against the layers:${refused}")
endif()
file(TOUCH ${STAMP})
