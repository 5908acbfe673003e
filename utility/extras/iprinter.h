// SPDX-License-Identifier: MIT
#pragma once
// `_Printer`: orientation and paper size in the default printer's settings.

#include "platform/com/collection.h"

namespace brantel {

class _Printer : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{aefc7064-d316-411d-9ca1-f74388953759}");
    static constexpr const char *interfaceName = "_Printer";
    static const com::InterfaceInfo &typeInfo();

    virtual void Orientation(qint32 NewOrientation) = 0;                                          // 7
    virtual void PaperSize(qint32 NewPaperSizeMode, qint32 NwePaperHeight, qint32 NwePaperWidth) = 0; // 8

protected:
    ~_Printer() = default;
};

} // namespace brantel
