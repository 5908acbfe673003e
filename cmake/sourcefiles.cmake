# SPDX-License-Identifier: MIT
# sketra_source_files(OUT ROOT FOLDERS): every .h and .cpp file under the
# folders (paths from ROOT, written "a/b,c" as a script's -D value), sorted.
function(sketra_source_files out root folders)
  string(REPLACE "," ";" folders "${folders}")
  set(files "")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()
