// SPDX-License-Identifier: MIT
#pragma once
// `_Control`: lines of a multi-line text box.

#include "platform/com/collection.h"

namespace brantel {

class _Control : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{b42ae7e4-9233-4a57-a977-1503f85a76ec}");
    static constexpr const char *interfaceName = "_Control";
    static const com::InterfaceInfo &typeInfo();

    virtual QString TextBoxLine(qint32 hWnd, qint32 Index) = 0; // 7
    virtual qint32 TextBoxLineCount(qint32 hWnd) = 0;           // 8

protected:
    ~_Control() = default;
};

} // namespace brantel
