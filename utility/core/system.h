#pragma once

#include "isystem.h"

namespace brantel {

class System final : public com::Dispatch<_System> {
public:
    static constexpr com::Guid clsid = com::guid("{9048cac7-c86b-4003-b02b-61af94a5635c}");
};

} // namespace brantel
