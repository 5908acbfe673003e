// SPDX-License-Identifier: MIT
#pragma once
// The name of a copy written beside a file: "复件 a.dwg", then
// "复件(2) a.dwg", "复件(3) a.dwg" … the first that nothing in the folder
// bears yet.

#include <QString>

namespace sketra::fileops {

// CopyName: the full path of the copy's name beside the file at `path`; ""
// when there is no file at `path`, or when every number up to 32767 is
// taken.
QString CopyName(const QString &path);

} // namespace sketra::fileops
