// SPDX-License-Identifier: MIT
#pragma once
// `_MD5`: digests of texts and files. Members are declared in slot order
// (slot 7 first).

#include "platform/com/collection.h"

namespace brantel {

class _MD5 : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{59160c15-76cd-409a-b228-ab72a7d7aaf6}");
    static constexpr const char *interfaceName = "_MD5";
    static const com::InterfaceInfo &typeInfo();

    virtual QString FromFile(const QString &FileName) = 0;     // 7
    virtual QString FromString(const QString &Expression) = 0; // 8

protected:
    ~_MD5() = default;
};

} // namespace brantel
