#include "math.h"

namespace brantel {

const com::InterfaceInfo &_Math::typeInfo()
{
    static const com::InterfaceInfo info{"_Math", _Math::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
