// SPDX-License-Identifier: MIT
#include "windowmanager.h"

#ifdef SKETRA_HAVE_XCB
#include "xcbwindowmanager.h"
#endif

namespace wm {

// Prefers the X11 implementation if it is available at this moment; otherwise callers still get a
// non-null object.
std::unique_ptr<WindowManager> connect()
{
#ifdef SKETRA_HAVE_XCB
    if (auto x = XcbWindowManager::open(); x && x->available())
        return x;
#endif
    return std::make_unique<NoWindowManager>();
}

} // namespace wm
