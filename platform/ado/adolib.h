// SPDX-License-Identifier: MIT
#pragma once
// The type library of the data objects: the creatable connection, and the
// recordset, fields and field it hands out.

#include "platform/com/typelib.h"

namespace ado {

inline constexpr com::Guid LIBID_ADODB = com::guid("{446ac8b6-6a84-4574-87fb-84d4c2ae8d2a}");

const com::TypeLibInfo &typeLib();

} // namespace ado
