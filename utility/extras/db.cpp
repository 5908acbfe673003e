#include "db.h"

namespace brantel {

const com::InterfaceInfo &_DB::typeInfo()
{
    static const com::InterfaceInfo info{"_DB", _DB::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
