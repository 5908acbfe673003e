#pragma once

#include "icontrol.h"

namespace brantel {

class Control final : public com::Dispatch<_Control> {
public:
    static constexpr com::Guid clsid = com::guid("{d9a75928-a95b-482e-af04-26102c102b1f}");
};

} // namespace brantel
