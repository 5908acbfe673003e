#include "qxstring.h"

namespace brantel {

const com::InterfaceInfo &_qxString::typeInfo()
{
    static const com::InterfaceInfo info{"_qxString", _qxString::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
