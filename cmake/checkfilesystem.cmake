# SPDX-License-Identifier: MIT
# cmake -DROOT=<project root> -DFOLDERS=main,utility,... -DALLOW=<allow-list> -DSTAMP=<file> -P checkfilesystem.cmake
#
# Fails when a source file outside platform/ reaches the file system
# through Qt's file classes: QDir, QFileInfo, QDirIterator, a QFile or
# QSaveFile made on a name, or QFile's static members (exists, remove,
# encodeName ...). Those turn a name's bytes that are not UTF-8 (a GBK name)
# into U+FFFD and so miss the file or reach another; names go through
# platform/filenames, platform/fileoperation and platform/wholefile instead.
#
# Still allowed everywhere: QFile as an open device (`QFile f;` opened on a
# descriptor, `QFile &`), and QDir's members that only work on text or on
# the process (cleanPath, currentPath, homePath, tempPath, separator).
#
# The allow-list names the files that touch only the program's own files
# (its folder, its caches, system files), one a line: "path: reason". An
# entry whose file no longer needs it is refused too, so the list stays
# true.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/sourcefiles.cmake)

set(allowed "")
set(reasonless "")
file(STRINGS ${ALLOW} entries)
foreach(entry IN LISTS entries)
  if(entry MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT entry MATCHES "^([^:]+):[ \t]*(.*[^ \t].*)$")
    string(APPEND reasonless "\n  ${entry}")
    continue()
  endif()
  list(APPEND allowed ${CMAKE_MATCH_1})
endforeach()
if(reasonless)
  message(FATAL_ERROR "every entry of ${ALLOW} gives its reason (\"path: reason\"):${reasonless}")
endif()

sketra_source_files(files ${ROOT} "${FOLDERS}")

set(refused "")
set(used "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown ${ROOT} ${file})
  file(STRINGS ${file} lines REGEX "Q(Dir|File|SaveFile)")
  set(hits "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "^[ \t]*#")
      continue()
    endif()
    string(REGEX REPLACE "QDir::(cleanPath|currentPath|homePath|tempPath|separator)" "" code "${code}")
    set(hit FALSE)
    if(code MATCHES "QFileInfo|QDirIterator|QDir([^A-Za-z0-9_]|$)")
      set(hit TRUE)
    elseif(code MATCHES "Q(Save)?File::[a-z]")
      set(hit TRUE)
    elseif(code MATCHES "Q(Save)?File[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({][ \t]*[^)} \t]")
      set(hit TRUE)
    elseif(code MATCHES "Q(Save)?File[ \t]*\\([ \t]*[^) \t]")
      set(hit TRUE)
    elseif(code MATCHES "<Q(Save)?File>[ \t]*\\([ \t]*[^) \t]")
      set(hit TRUE)
    endif()
    if(hit)
      string(STRIP "${line}" text)
      string(APPEND hits "\n  ${shown}: ${text}")
    endif()
  endforeach()
  if(NOT hits)
    continue()
  endif()
  if(shown IN_LIST allowed)
    list(APPEND used ${shown})
  else()
    string(APPEND refused "${hits}")
  endif()
endforeach()

set(stale "")
foreach(entry IN LISTS allowed)
  if(NOT entry IN_LIST used)
    string(APPEND stale "\n  ${entry}")
  endif()
endforeach()

if(refused)
  message(FATAL_ERROR "Qt's file classes on names from the file system, outside platform/ "
                      "(use platform/filenames, platform/fileoperation or platform/wholefile, or allow-list a file that touches only "
                      "the program's own files in ${ALLOW}):${refused}")
endif()
if(stale)
  message(FATAL_ERROR "these files of ${ALLOW} no longer use Qt's file classes; take them off the list:${stale}")
endif()
file(TOUCH ${STAMP})
