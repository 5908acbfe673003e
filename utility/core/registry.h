#pragma once

#include "iregistry.h"

namespace brantel {

class Registry final : public com::Dispatch<_Registry> {
public:
    static constexpr com::Guid clsid = com::guid("{6310019d-8ddb-4ac8-81b6-4a61c014ea51}");
};

} // namespace brantel
