#include "registry.h"

namespace brantel {

const com::InterfaceInfo &_Registry::typeInfo()
{
    static const com::InterfaceInfo info{"_Registry", _Registry::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
