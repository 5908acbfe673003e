#pragma once

#include "iqxstring.h"

namespace brantel {

class qxString final : public com::Dispatch<_qxString> {
public:
    static constexpr com::Guid clsid = com::guid("{600cbc6e-f25b-455a-9d74-1cddcd7bc41d}");
};

} // namespace brantel
