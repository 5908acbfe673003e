// SPDX-License-Identifier: MIT
#pragma once
// `_Calendar`: Chinese lunar dates, leap years and the part of the day.
// Members are declared in slot order (slot 7 first).

#include "platform/com/collection.h"

namespace brantel {

// What Sun2Moon writes; its bits are named in moonoption.h, out of the way of
// the tools that read this header and know only ASCII names.
enum class MoonOptionConstants : qint32;

enum class LanguageConstants : qint32 {
    Chinese = 0,
    English = 1,
};

class _Calendar : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{27f12ff9-8207-43c4-b038-93ccc7ac556d}");
    static constexpr const char *interfaceName = "_Calendar";
    static const com::InterfaceInfo &typeInfo();

    virtual QString Sun2Moon(com::Date SunDate, MoonOptionConstants MoonOption) = 0; // 7
    virtual bool LeapYear(qint32 Year) = 0;                                          // 8
    virtual QString PartOfDay(com::Date Time, LanguageConstants Language) = 0;       // 9

protected:
    ~_Calendar() = default;
};

} // namespace brantel
