// SPDX-License-Identifier: MIT
#include "loadsetup.h"

namespace ddvue {

// Gathers the three program setups, each from its own lookup, in the order LoadSetup declares
// them.
LoadSetup LoadSetup::fromEnvironment(const QString &programFolder)
{
    return {ConverterSetup::fromEnvironment(programFolder), ConverterSetup::secondFromEnvironment(programFolder),
            ReaderSetup::fromEnvironment(programFolder)};
}

} // namespace ddvue
