#pragma once

#include "imultimedia.h"

namespace brantel {

class Multimedia final : public com::Dispatch<_Multimedia> {
public:
    static constexpr com::Guid clsid = com::guid("{9f22ae6e-58d4-408d-a96e-171da2f8ea90}");
};

} // namespace brantel
