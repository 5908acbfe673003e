# SPDX-License-Identifier: MIT
# cmake -DEMPTY=file -DCATALOGUE=file -P placecatalogue.cmake
#
# Puts a copy of the empty catalogue EMPTY at CATALOGUE when nothing is
# there. A catalogue that is there holds the user's records: it is never
# replaced, whatever the build; a newer schema reaches it when the program
# starts.
#
# The copy is made whole under a temporary name beside it, then given its
# own name by a rename that never replaces (a catalogue may have appeared
# meanwhile). CMake makes that rename a hard link followed by an unlink:
# until the unlink, the temporary is a second name of the catalogue, and a
# build killed in between, or an unlink that failed, would leave it so for
# good, every later write to the catalogue showing under that name too. So
# the temporary goes in every case, and one that an earlier build left goes
# before anything else; the program folder holds the catalogue under its
# own name only.
set(part "${CATALOGUE}.tmp")
file(REMOVE "${part}")
if(EXISTS "${CATALOGUE}" OR IS_SYMLINK "${CATALOGUE}")
  return()
endif()
file(COPY_FILE "${EMPTY}" "${part}")
file(RENAME "${part}" "${CATALOGUE}" NO_REPLACE RESULT failed)
file(REMOVE "${part}")
if(failed AND NOT failed STREQUAL "NO_REPLACE")
  message(WARNING "The empty catalogue could not be put at ${CATALOGUE}: ${failed}")
endif()
