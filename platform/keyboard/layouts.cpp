// SPDX-License-Identifier: MIT
#include "layouts.h"

#ifdef SKETRA_HAVE_XKB
#include "xkblayouts.h"
#endif

namespace keyboard {

// Tries the X display first and falls back to the fixed single layout, never returning null.
std::unique_ptr<Layouts> connect()
{
#ifdef SKETRA_HAVE_XKB
    if (auto xkb = XkbLayouts::open())
        return xkb;
#endif
    return std::make_unique<SingleLayout>();
}

} // namespace keyboard
