#include "system.h"

namespace brantel {

const com::InterfaceInfo &_System::typeInfo()
{
    static const com::InterfaceInfo info{"_System", _System::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
