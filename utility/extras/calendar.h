// SPDX-License-Identifier: MIT
#pragma once

#include "icalendar.h"

namespace brantel {

// Stateless; the lunar year table and its walk are in lunardate.cpp.
class Calendar final : public com::Dispatch<_Calendar> {
public:
    static constexpr com::Guid clsid = com::guid("{fb70585b-9339-475d-bbaf-5e69ed9a3529}");

    QString Sun2Moon(com::Date SunDate, MoonOptionConstants MoonOption) override;
    bool LeapYear(qint32 Year) override;
    QString PartOfDay(com::Date Time, LanguageConstants Language) override;
};

} // namespace brantel
