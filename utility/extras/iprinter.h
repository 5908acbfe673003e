#pragma once
// `_Printer`: orientation and paper size. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _Printer : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{aefc7064-d316-411d-9ca1-f74388953759}");
    static constexpr const char *interfaceName = "_Printer";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_Printer() = default;
};

} // namespace brantel
