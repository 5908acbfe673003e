#include "commondialog.h"

namespace brantel {

const com::InterfaceInfo &_CommonDialog::typeInfo()
{
    static const com::InterfaceInfo info{"_CommonDialog", _CommonDialog::iid, {}, {}, false, /*built=*/false};
    return info;
}

} // namespace brantel
