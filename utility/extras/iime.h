// SPDX-License-Identifier: MIT
#pragma once
// `_IME`: the installed keyboard layouts by name, and switching to one.

#include "platform/com/collection.h"

namespace brantel {

using com::ComPtr;

class _IME : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{1dc72414-b7b6-4d09-aa62-870f37585c75}");
    static constexpr const char *interfaceName = "_IME";
    static const com::InterfaceInfo &typeInfo();

    virtual ComPtr<com::ICollection> ListAll() = 0;   // 7
    virtual void ChangeToEnglish() = 0;                // 8
    virtual void ChangeTo(const QString &IMEName) = 0; // 9

protected:
    ~_IME() = default;
};

} // namespace brantel
