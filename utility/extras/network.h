// SPDX-License-Identifier: MIT
#pragma once

#include "inetwork.h"

namespace brantel {

// Name to address and back through the system's resolver (hosts file first,
// then DNS as the system is set up). Nothing survives a call.
class Network final : public com::Dispatch<_Network> {
public:
    static constexpr com::Guid clsid = com::guid("{36820a08-03dd-4055-98e6-eab6aea64597}");

    QString ComputerName2IP(const QString &ComputerName) override;
    QString IP2ComputerName(const QString &IP) override;
};

} // namespace brantel
