// SPDX-License-Identifier: MIT
#pragma once
// The type library THUMBNAILLib: the control ThumbNail, its property page,
// its two dispatch interfaces and its enumerations.

#include "platform/com/typelib.h"

namespace thumbnail {

inline constexpr com::Guid LIBID_THUMBNAILLib = com::guid("{06B9EF26-6294-4241-9BB6-7BB0A1DF2C4A}");

const com::TypeLibInfo &typeLib();

} // namespace thumbnail
