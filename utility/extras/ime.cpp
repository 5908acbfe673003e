#include "ime.h"

namespace brantel {

const com::InterfaceInfo &_IME::typeInfo()
{
    static const com::InterfaceInfo info{"_IME", _IME::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
