#pragma once

#include "inetwork.h"

namespace brantel {

class Network final : public com::Dispatch<_Network> {
public:
    static constexpr com::Guid clsid = com::guid("{36820a08-03dd-4055-98e6-eab6aea64597}");
};

} // namespace brantel
