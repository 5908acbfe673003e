# SPDX-License-Identifier: MIT
# cmake -DEMPTY=file -DCATALOGUE=file -P placecatalogue.cmake
#
# Puts a copy of the empty catalogue EMPTY at CATALOGUE when nothing is
# there. A catalogue that is there holds the user's records: it is never
# replaced, whatever the build; a newer schema reaches it when the program
# starts.
if(EXISTS "${CATALOGUE}" OR IS_SYMLINK "${CATALOGUE}")
  return()
endif()
file(COPY_FILE "${EMPTY}" "${CATALOGUE}.tmp")
file(RENAME "${CATALOGUE}.tmp" "${CATALOGUE}" NO_REPLACE RESULT failed)
if(failed)
  file(REMOVE "${CATALOGUE}.tmp")
endif()
