// SPDX-License-Identifier: MIT
#pragma once
// Why a file operation failed, in the words the user is shown.

#include <QString>

namespace sketra::fileops {

// The reason for an errno: "拒绝访问。", "磁盘已满。", …; the system's own
// text for an error without words of ours.
QString reasonText(int error);

} // namespace sketra::fileops
