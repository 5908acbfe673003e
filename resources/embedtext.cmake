# SPDX-License-Identifier: MIT
# cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=qualified::name -DHEADER=path -P embedtext.cmake
#
# Writes a C++ source whose function FUNCTION returns the UTF-8 text of
# INPUT as a QString: a resource compiled into the program.
file(READ "${INPUT}" text)
if(text MATCHES "\\)text\"")
  message(FATAL_ERROR "${INPUT} holds the raw string's end \")text\\\"\"")
endif()
string(REGEX REPLACE "::[^:]+$" "" namespace "${FUNCTION}")
string(REGEX REPLACE "^.*::" "" name "${FUNCTION}")
file(WRITE "${OUTPUT}.tmp"
"// Made by the build from ${INPUT}; do not edit.
#include \"${HEADER}\"

namespace ${namespace} {

QString ${name}()
{
    return QString::fromUtf8(R\"text(${text})text\");
}

} // namespace ${namespace}
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
