#include "printer.h"

namespace brantel {

const com::InterfaceInfo &_Printer::typeInfo()
{
    static const com::InterfaceInfo info{"_Printer", _Printer::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
