// SPDX-License-Identifier: MIT
#pragma once
// Key paths as callers write them: parts separated by "\" (a "/" is an
// ordinary character of a key name, as in Windows), leading and trailing
// backslashes ignored.

#include <QString>
#include <QStringList>

#include <optional>

namespace reg {

inline constexpr int MaxKeyNameLength = 255;
inline constexpr int MaxValueNameLength = 16383;

// Checks one key name: not empty, at most 255 characters, no "\", no control
// character and no lone surrogate (a hive file is UTF-8, which cannot hold
// one). Returns the reason it is refused, or an empty text.
QString keyNameProblem(QStringView name);

// The parts of a path ("" and "\" give none); nullopt with a reason in
// *problem when a part is refused ("a\\b" has an empty part).
std::optional<QStringList> splitKeyPath(const QString &path, QString *problem);

} // namespace reg
