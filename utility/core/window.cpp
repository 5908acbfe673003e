#include "window.h"

namespace brantel {

const com::InterfaceInfo &_Window::typeInfo()
{
    static const com::InterfaceInfo info{"_Window", _Window::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
