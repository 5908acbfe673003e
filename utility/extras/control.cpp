#include "control.h"

namespace brantel {

const com::InterfaceInfo &_Control::typeInfo()
{
    static const com::InterfaceInfo info{"_Control", _Control::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
