#pragma once

#include "icommondialog.h"

namespace brantel {

class CommonDialog final : public com::Dispatch<_CommonDialog> {
public:
    static constexpr com::Guid clsid = com::guid("{11920747-ac24-4845-b5fb-1b4e07b2b51c}");
};

} // namespace brantel
