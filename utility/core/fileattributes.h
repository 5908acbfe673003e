// SPDX-License-Identifier: MIT
#pragma once
// The attribute bits and the three times of a file, in Linux terms.
//
// Attributes: "read-only" is the absence of every write permission bit (so
// that it means the same for root), "directory" the file type and "hidden" a
// name that starts with "."; the bits Linux has no place for (system,
// archive, temporary, compressed) are kept in the extended attribute
// "user.brantel.attributes" where the file system has them. A file without
// that record shows the archive bit, as a file fresh from an editor does; a
// result without any bit is "normal".
//
// Times: the creation time is the birth time where the file system records
// it, else the last-write time; it cannot be set.

#include "enums.h"

#include "platform/com/variant.h"

#include <QString>

#include <optional>

namespace brantel::fileattributes {

// The bits of the file or folder; nothing when it does not exist.
std::optional<qint32> get(const QString &name);
// Sets the bits to exactly `bits`; false when the file is missing, when a
// bit cannot be kept (hidden against the name, or a kept bit on a file system
// without extended attributes) or the change is refused. Nothing changes then.
bool set(const QString &name, qint32 bits);

// One of the three times as a local date to the second; nothing when missing.
std::optional<com::Date> time(const QString &name, TimeTypeConstants which);
// Sets the last-access or last-write time to the local time `when` (whole
// seconds); the creation time and a missing name give false.
bool setTime(const QString &name, TimeTypeConstants which, com::Date when);

} // namespace brantel::fileattributes
