#pragma once

#include "iprinter.h"

namespace brantel {

class Printer final : public com::Dispatch<_Printer> {
public:
    static constexpr com::Guid clsid = com::guid("{f62527bf-58cf-4651-80c7-c7387074500c}");
};

} // namespace brantel
