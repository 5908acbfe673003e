#pragma once
// `_IME`: keyboard layouts. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _IME : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{1dc72414-b7b6-4d09-aa62-870f37585c75}");
    static constexpr const char *interfaceName = "_IME";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_IME() = default;
};

} // namespace brantel
