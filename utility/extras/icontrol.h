#pragma once
// `_Control`: lines of text boxes. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _Control : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{b42ae7e4-9233-4a57-a977-1503f85a76ec}");
    static constexpr const char *interfaceName = "_Control";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_Control() = default;
};

} // namespace brantel
