#pragma once
// `_Registry`: registry access. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _Registry : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{37c4d678-e583-462e-8168-d03f964ce2b5}");
    static constexpr const char *interfaceName = "_Registry";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_Registry() = default;
};

} // namespace brantel
