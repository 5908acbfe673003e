// SPDX-License-Identifier: MIT
#pragma once

#include "imath.h"

namespace brantel {

// Stateless number helpers; the comparison of values is in variantorder.cpp.
class Math final : public com::Dispatch<_Math> {
public:
    static constexpr com::Guid clsid = com::guid("{eec59905-e5b4-40a3-bfbe-ba7fb70da0c6}");

    com::Variant Max(const com::Variant &FirstValue, const com::Variant &SecondValue) override;
    com::Variant Min(const com::Variant &FirstValue, const com::Variant &SecondValue) override;
    qint32 Hex2Algorism(const QString &HexNumber) override;
};

} // namespace brantel
