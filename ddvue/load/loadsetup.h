// SPDX-License-Identifier: MIT
#pragma once
// The programs a load runs: the two DWG converters (the second is asked
// only when the first fails on a drawing) and the DXF reader.

#include "ddvue/backends/dwgconverter.h"
#include "ddvue/backends/readerprocess.h"

namespace ddvue {

struct LoadSetup {
    ConverterSetup converter;
    ConverterSetup secondConverter;
    ReaderSetup reader;
    // The programs shipped beside the control's library in `programFolder`,
    // or those the environment names.
    static LoadSetup fromEnvironment(const QString &programFolder);
};

} // namespace ddvue
