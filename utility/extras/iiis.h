#pragma once
// `_IIS`: FTP sites. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _IIS : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{577437dd-fec2-4b02-b52b-86985ec19685}");
    static constexpr const char *interfaceName = "_IIS";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_IIS() = default;
};

} // namespace brantel
