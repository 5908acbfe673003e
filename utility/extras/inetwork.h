#pragma once
// `_Network`: names and addresses. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _Network : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{5c9c869b-7e46-4ce2-804e-6d91aa7e0322}");
    static constexpr const char *interfaceName = "_Network";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_Network() = default;
};

} // namespace brantel
