#include "multimedia.h"

namespace brantel {

const com::InterfaceInfo &_Multimedia::typeInfo()
{
    static const com::InterfaceInfo info{"_Multimedia", _Multimedia::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
