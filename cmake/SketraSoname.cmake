# SPDX-License-Identifier: MIT
# sketra_soname(<variable> <library file>): the name a shared library gives
# itself (its SONAME), for loading it with dlopen when it is first needed
# rather than linking it: the name stays the one the linker would have
# recorded, so the same release of the library is loaded.
function(sketra_soname variable library_file)
  execute_process(COMMAND objdump -p ${library_file} OUTPUT_VARIABLE headers ERROR_QUIET)
  if(headers MATCHES "SONAME +([^ \n]+)")
    set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    get_filename_component(name ${library_file} NAME)
    set(${variable} ${name} PARENT_SCOPE)
  endif()
endfunction()
