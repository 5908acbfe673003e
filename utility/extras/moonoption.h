// SPDX-License-Identifier: MIT
#pragma once
// The bits of Sun2Moon's option, which may be combined.

#include "icalendar.h"

namespace brantel {

enum class MoonOptionConstants : qint32 {
    年 = 1,
    月 = 2,
    日 = 4,
    属相 = 8,
};

} // namespace brantel
