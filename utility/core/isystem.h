#pragma once
// `_System`: special folders, versions and users. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _System : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{e9e19640-0ee3-4886-a532-e8edaba58cc2}");
    static constexpr const char *interfaceName = "_System";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_System() = default;
};

} // namespace brantel
