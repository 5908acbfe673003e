#pragma once
// `_Window`: top-level windows. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _Window : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{196e7fb7-f6a6-4d0c-94e4-a0bb2a7b1c66}");
    static constexpr const char *interfaceName = "_Window";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_Window() = default;
};

} // namespace brantel
