// SPDX-License-Identifier: MIT
#pragma once
// `_Math`: comparing two values and reading hexadecimal numbers. Members are
// declared in slot order (slot 7 first).

#include "platform/com/collection.h"

namespace brantel {

class _Math : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{3bedb715-6546-4516-ac18-5470c14d3a23}");
    static constexpr const char *interfaceName = "_Math";
    static const com::InterfaceInfo &typeInfo();

    virtual com::Variant Max(const com::Variant &FirstValue, const com::Variant &SecondValue) = 0; // 7
    virtual com::Variant Min(const com::Variant &FirstValue, const com::Variant &SecondValue) = 0; // 8
    virtual qint32 Hex2Algorism(const QString &HexNumber) = 0;                                     // 9

protected:
    ~_Math() = default;
};

} // namespace brantel
