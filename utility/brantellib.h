// SPDX-License-Identifier: MIT
#pragma once
// The type library BrantelLib: the library's eighteen creatable classes, the
// interfaces they implement and the enumerations that cross them.

#include "platform/com/typelib.h"

namespace brantel {

inline constexpr com::Guid LIBID_BrantelLib = com::guid("{00367c99-b1e5-4c2f-b81f-5bbf67bf08bd}");

const com::TypeLibInfo &typeLib();

} // namespace brantel
