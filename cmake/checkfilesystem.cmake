# SPDX-License-Identifier: MIT
# cmake -DROOT=<project root> -DFOLDERS=main,utility,... -DALLOW=<allow-list> -DSTAMP=<file> -P checkfilesystem.cmake
#
# Fails when a source file of the folders read (the product outside the
# name layers of platform/) reaches the file system by a name through Qt's
# own name handling:
#   - QDir, QFileInfo, QDirIterator, QFile's and QSaveFile's static members
#     (exists, remove, encodeName ...);
#   - a QFile or QSaveFile made on a name, or given one later (setFileName,
#     also of QImageReader and QImageWriter);
#   - a picture read or written by name: QImage, QPixmap, QImageReader or
#     QImageWriter made on a name;
#   - QUrl::fromLocalFile, and the program's folder as Qt gives it
#     (applicationDirPath, applicationFilePath).
# Those turn a name's bytes that are not UTF-8 (a GBK name) into U+FFFD and
# so miss the file or reach another; names go through platform/filenames,
# platform/fileoperation and platform/wholefile instead.
#
# The code is read statement by statement (comments and preprocessor lines
# left out, line breaks as blanks), so that a use spread over lines, a type
# whose variable stands on the next line, is read as one.
#
# Still allowed everywhere: QFile as an open device (`QFile f;` opened on a
# descriptor, `QFile &`), QDir's members that only work on text or on the
# process (cleanPath, currentPath, homePath, tempPath, separator), and the
# pictures' other constructors: none (`QImage()`), a device (`&buffer`),
# sizes and formats (`QImage(w, h, format)`, `QPixmap(size() * ratio)`: an
# argument that speaks of a size), data, or a resource (":/...").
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

# The arguments of the call whose text starts right after its "(" (or
# "{"): how many there are at the outermost level, and the first two,
# stripped.
function(call_arguments text out_count out_first out_second)
  string(LENGTH "${text}" length)
  set(depth 0)
  set(count 0)
  set(current "")
  set(first "")
  set(second "")
  set(index 0)
  set(quote "")
  while(index LESS length)
    string(SUBSTRING "${text}" ${index} 1 c)
    math(EXPR index "${index} + 1")
    if(quote)
      string(APPEND current "${c}")
      if(c STREQUAL "\\")
        string(SUBSTRING "${text}" ${index} 1 next)
        string(APPEND current "${next}")
        math(EXPR index "${index} + 1")
      elseif(c STREQUAL quote)
        set(quote "")
      endif()
      continue()
    endif()
    if(c STREQUAL "\"" OR c STREQUAL "'")
      set(quote "${c}")
    elseif(c MATCHES "[({]")
      math(EXPR depth "${depth} + 1")
    elseif(c MATCHES "[)}]")
      if(depth EQUAL 0)
        break()
      endif()
      math(EXPR depth "${depth} - 1")
    elseif(c STREQUAL "," AND depth EQUAL 0)
      string(STRIP "${current}" current)
      if(count EQUAL 0)
        set(first "${current}")
      elseif(count EQUAL 1)
        set(second "${current}")
      endif()
      math(EXPR count "${count} + 1")
      set(current "")
      continue()
    endif()
    string(APPEND current "${c}")
  endwhile()
  string(STRIP "${current}" current)
  if(NOT current STREQUAL "" OR count GREATER 0)
    if(count EQUAL 0)
      set(first "${current}")
    elseif(count EQUAL 1)
      set(second "${current}")
    endif()
    math(EXPR count "${count} + 1")
  endif()
  set(${out_count} ${count} PARENT_SCOPE)
  set(${out_first} "${first}" PARENT_SCOPE)
  set(${out_second} "${second}" PARENT_SCOPE)
endfunction()

# True in `out` when a picture class's constructor, whose arguments start
# right after its "(" in `text`, is given a name. (A function that returns
# a picture is declared with parameters, "const QString &path": a type and
# a name side by side, which no argument is.)
function(picture_made_on_a_name text out)
  call_arguments("${text}" count first second)
  set(named FALSE)
  if(count EQUAL 1 OR (count EQUAL 2 AND second MATCHES "^(\"|nullptr$)"))
    # Not a name: a device, a number, a resource, a size, or a parameter
    # (also of a function pointer's type, "QImage (*read)(...)").
    if(NOT first MATCHES "^(&|\\*|[0-9-]|\":)" AND NOT first MATCHES "[Ss]ize"
       AND NOT first MATCHES "^(const )?[A-Za-z_][A-Za-z0-9_:<>]*( ?[&*]+ ?| )[A-Za-z_][A-Za-z0-9_]*( ?=.*)?$")
      set(named TRUE)
    endif()
  endif()
  set(${out} ${named} PARENT_SCOPE)
endfunction()

sketra_source_files(files ${ROOT} "${FOLDERS}")

set(candidate "Q(Dir|File|SaveFile|Image|Pixmap)|setFileName|fromLocalFile|application(Dir|File)Path")
set(refused "")
set(used "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown ${ROOT} ${file})
  file(READ ${file} code)
  if(NOT code MATCHES "${candidate}")
    continue()
  endif()
  # The brackets would group a list's items in CMake; they play no part in
  # what is looked for.
  string(REPLACE "[" "(" code "${code}")
  string(REPLACE "]" ")" code "${code}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " code "${code}")
  string(REGEX REPLACE "//[^\n]*" "" code "${code}")
  string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\\1" code "${code}")
  string(REGEX REPLACE "[ \t\r\n]+" " " code "${code}")
  string(REGEX REPLACE " ?:: ?" "::" code "${code}")
  string(REGEX REPLACE "QDir::(cleanPath|currentPath|homePath|tempPath|separator)" "" code "${code}")
  # A brace initialiser (`QFile file{path}`) reads as the call it is.
  string(REGEX REPLACE "([A-Za-z0-9_>]) ?\\{([^{};]*)\\}" "\\1(\\2)" code "${code}")
  string(REGEX MATCHALL "[^;{}]+" statements "${code}")
  set(hits "")
  foreach(statement IN LISTS statements)
    if(NOT statement MATCHES "${candidate}")
      continue()
    endif()
    set(hit FALSE)
    if(statement MATCHES "QFileInfo|QDirIterator|QDir([^A-Za-z0-9_]|$)")
      set(hit TRUE)
    elseif(statement MATCHES "Q(Save)?File::[a-z]")
      set(hit TRUE)
    elseif(statement MATCHES "Q(Save)?File [A-Za-z_][A-Za-z0-9_]* ?[({] ?[^)} ]")
      set(hit TRUE)
    elseif(statement MATCHES "Q(Save)?File ?\\( ?[^) ]")
      set(hit TRUE)
    elseif(statement MATCHES "<Q(Save)?File> ?\\( ?[^) ]")
      set(hit TRUE)
    elseif(statement MATCHES "(\\.|->) ?setFileName ?\\( ?[^) ]")
      set(hit TRUE)
    elseif(statement MATCHES "QUrl::fromLocalFile ?\\( ?[^) ]")
      set(hit TRUE)
    elseif(statement MATCHES "application(Dir|File)Path ?\\(")
      set(hit TRUE)
    else()
      # Each picture class made here, on whatever it is given.
      set(rest "${statement}")
      while(NOT hit AND rest MATCHES "Q(Image|Pixmap|ImageReader|ImageWriter)( [A-Za-z_][A-Za-z0-9_]*)? ?[({](.*)$")
        set(arguments "${CMAKE_MATCH_3}")
        picture_made_on_a_name("${arguments}" hit)
        set(rest "${arguments}")
      endwhile()
    endif()
    if(hit)
      string(STRIP "${statement}" text)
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
  message(FATAL_ERROR "Qt's file classes on names from the file system, outside platform/'s name layers "
                      "(use platform/filenames, platform/fileoperation or platform/wholefile, or allow-list a file that touches only "
                      "the program's own files in ${ALLOW}):${refused}")
endif()
if(stale)
  message(FATAL_ERROR "these files of ${ALLOW} no longer use Qt's file classes; take them off the list:${stale}")
endif()
file(TOUCH ${STAMP})
