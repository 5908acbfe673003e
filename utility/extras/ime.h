#pragma once

#include "iime.h"

namespace brantel {

class IME final : public com::Dispatch<_IME> {
public:
    static constexpr com::Guid clsid = com::guid("{38761cde-2947-4867-bcd3-c01ccd88ce09}");
};

} // namespace brantel
