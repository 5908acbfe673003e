#include "calendar.h"

namespace brantel {

const com::InterfaceInfo &_Calendar::typeInfo()
{
    static const com::InterfaceInfo info{"_Calendar", _Calendar::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
