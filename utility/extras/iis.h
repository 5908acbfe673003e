#pragma once

#include "iiis.h"

namespace brantel {

class IIS final : public com::Dispatch<_IIS> {
public:
    static constexpr com::Guid clsid = com::guid("{2c10b1b2-59e7-4f29-b6c3-a88fa5e9ff3b}");
};

} // namespace brantel
