#pragma once

#include "imd5.h"

namespace brantel {

class MD5 final : public com::Dispatch<_MD5> {
public:
    static constexpr com::Guid clsid = com::guid("{df765dc2-195f-46f7-b7fa-c28dcf14d8f9}");
};

} // namespace brantel
