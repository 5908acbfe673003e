// SPDX-License-Identifier: MIT
// The entry points of libbrantel.so.

#include "utility/brantellib.h"

#include "platform/com/server.h"

SKETRA_COM_SERVER(brantel::typeLib)

namespace {

// What the library's version resource says, kept in a section of its own:
// `strings libbrantel.so` shows it, `readelf -p .brantel.version` lists it
// entry by entry. "OLESelfRegister" marks a library that registers itself.
[[gnu::used, gnu::section(".brantel.version")]] constexpr char kVersionResource[] =
    "FileVersion=1.00.0042\0"
    "ProductVersion=1.00.0042\0"
    "ProductName=BrantelLib\0"
    "InternalName=Brantel\0"
    "CompanyName=Torvane软件\0"
    "OLESelfRegister";

} // namespace
