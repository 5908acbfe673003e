#pragma once
// `_qxString`: text utilities. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _qxString : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{2d5f2404-5d3e-4123-aac2-5d22b4b8f557}");
    static constexpr const char *interfaceName = "_qxString";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_qxString() = default;
};

} // namespace brantel
