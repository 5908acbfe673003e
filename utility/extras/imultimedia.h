#pragma once
// `_Multimedia`: sounds, video and beeps. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _Multimedia : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{9eb413d2-50d9-4be6-b48e-8d117339c2a6}");
    static constexpr const char *interfaceName = "_Multimedia";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_Multimedia() = default;
};

} // namespace brantel
