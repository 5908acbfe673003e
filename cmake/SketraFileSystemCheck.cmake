# SPDX-License-Identifier: MIT
# The build refuses Qt's file classes on names from the file system outside
# platform/'s name layers (checkfilesystem.cmake): every part of the product
# is read before anything is built, and again whenever one of its files
# changes, and so are platform's media and controls, which take names from
# the product's callers without being layers of names themselves. Tests
# make their own fixtures and are not read.
set(SKETRA_FILESYSTEM_FOLDERS main utility thumbnail ddvue tools platform/media platform/controls)
set(SKETRA_FILESYSTEM_ALLOW ${CMAKE_CURRENT_LIST_DIR}/filesystem-allow.txt)
set(sketra_filesystem_sources "")
foreach(folder IN LISTS SKETRA_FILESYSTEM_FOLDERS)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND sketra_filesystem_sources ${found})
endforeach()
string(REPLACE ";" "," sketra_filesystem_folder_text "${SKETRA_FILESYSTEM_FOLDERS}")
set(sketra_filesystem_stamp ${CMAKE_BINARY_DIR}/filesystem.checked)
add_custom_command(
  OUTPUT ${sketra_filesystem_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDERS=${sketra_filesystem_folder_text}
          -DALLOW=${SKETRA_FILESYSTEM_ALLOW} -DSTAMP=${sketra_filesystem_stamp}
          -P ${CMAKE_CURRENT_LIST_DIR}/checkfilesystem.cmake
  DEPENDS ${sketra_filesystem_sources} ${SKETRA_FILESYSTEM_ALLOW} ${CMAKE_CURRENT_LIST_DIR}/checkfilesystem.cmake
          ${CMAKE_CURRENT_LIST_DIR}/sourcefiles.cmake
  COMMENT "Checking that names from the file system go through platform/"
  VERBATIM)
add_custom_target(sketra_filesystem_check ALL DEPENDS ${sketra_filesystem_stamp})
