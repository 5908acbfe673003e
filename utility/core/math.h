#pragma once

#include "imath.h"

namespace brantel {

class Math final : public com::Dispatch<_Math> {
public:
    static constexpr com::Guid clsid = com::guid("{eec59905-e5b4-40a3-bfbe-ba7fb70da0c6}");
};

} // namespace brantel
