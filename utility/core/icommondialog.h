#pragma once
// `_CommonDialog`: open, save, colour and folder dialogs. Its members come with the class's own work; until then
// every call answers "not implemented".

#include "platform/com/collection.h"

namespace brantel {

class _CommonDialog : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{c22d798d-a144-4091-9456-165a5a13c572}");
    static constexpr const char *interfaceName = "_CommonDialog";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_CommonDialog() = default;
};

} // namespace brantel
