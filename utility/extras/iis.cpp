#include "iis.h"

namespace brantel {

const com::InterfaceInfo &_IIS::typeInfo()
{
    static const com::InterfaceInfo info{"_IIS", _IIS::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
