#include "network.h"

namespace brantel {

const com::InterfaceInfo &_Network::typeInfo()
{
    static const com::InterfaceInfo info{"_Network", _Network::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
