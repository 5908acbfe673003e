#pragma once
// `_Calendar`: Chinese lunar dates. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _Calendar : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{27f12ff9-8207-43c4-b038-93ccc7ac556d}");
    static constexpr const char *interfaceName = "_Calendar";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_Calendar() = default;
};

} // namespace brantel
