#include "md5.h"

namespace brantel {

const com::InterfaceInfo &_MD5::typeInfo()
{
    static const com::InterfaceInfo info{"_MD5", _MD5::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
