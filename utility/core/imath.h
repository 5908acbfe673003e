#pragma once
// `_Math`: number utilities. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _Math : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{3bedb715-6546-4516-ac18-5470c14d3a23}");
    static constexpr const char *interfaceName = "_Math";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_Math() = default;
};

} // namespace brantel
