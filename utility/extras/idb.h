#pragma once
// `_DB`: database connections and binary fields. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _DB : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{9dfc9e33-f63d-49d8-a927-e7e1ca570f24}");
    static constexpr const char *interfaceName = "_DB";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_DB() = default;
};

} // namespace brantel
