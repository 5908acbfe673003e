#pragma once

#include "icalendar.h"

namespace brantel {

class Calendar final : public com::Dispatch<_Calendar> {
public:
    static constexpr com::Guid clsid = com::guid("{fb70585b-9339-475d-bbaf-5e69ed9a3529}");
};

} // namespace brantel
