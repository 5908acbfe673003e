#pragma once

#include "idb.h"

namespace brantel {

class DB final : public com::Dispatch<_DB> {
public:
    static constexpr com::Guid clsid = com::guid("{83d4c0e5-c267-46cd-a7f5-a8f2ece433fb}");
};

} // namespace brantel
