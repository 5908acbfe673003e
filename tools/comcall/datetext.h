// SPDX-License-Identifier: MIT
#pragma once
// Dates and times as people type them on the command line: "2006-8-24",
// "2006/8/24", "2006年8月24日", each with or without a time such as "16:59"
// or "16:59:30" after a blank, or a time alone (a time of day on the
// automation date 0, as Basic reads "16:59").

#include "platform/com/variant.h"

#include <QString>

#include <optional>

namespace comcall {

// The automation date the text stands for; nothing when it is no date or time
// of these forms or names a day or time that does not exist.
std::optional<com::Date> dateFromText(const QString &text);

} // namespace comcall
