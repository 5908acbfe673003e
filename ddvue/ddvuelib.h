// SPDX-License-Identifier: MIT
#pragma once
// The type library DDVueLib: the drawing viewer control DDVue, its dispatch
// interface and its events.

#include "platform/com/typelib.h"

namespace ddvue {

inline constexpr com::Guid LIBID_DDVueLib = com::guid("{E7A9DB04-0CCC-4069-8679-5CB3862DF0D7}");

const com::TypeLibInfo &typeLib();

} // namespace ddvue
