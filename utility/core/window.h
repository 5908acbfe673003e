#pragma once

#include "iwindow.h"

namespace brantel {

class Window final : public com::Dispatch<_Window> {
public:
    static constexpr com::Guid clsid = com::guid("{d1261e56-1815-4fd5-bae4-1943d20a90d5}");
};

} // namespace brantel
