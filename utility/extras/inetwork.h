// SPDX-License-Identifier: MIT
#pragma once
// `_Network`: computer names and IPv4 addresses. Members are declared in slot
// order (slot 7 first).

#include "platform/com/collection.h"

namespace brantel {

class _Network : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{5c9c869b-7e46-4ce2-804e-6d91aa7e0322}");
    static constexpr const char *interfaceName = "_Network";
    static const com::InterfaceInfo &typeInfo();

    virtual QString ComputerName2IP(const QString &ComputerName) = 0; // 7
    virtual QString IP2ComputerName(const QString &IP) = 0;           // 8

protected:
    ~_Network() = default;
};

} // namespace brantel
