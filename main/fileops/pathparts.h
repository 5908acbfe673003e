// SPDX-License-Identifier: MIT
#pragma once
// A file's path in its two parts: the program's one rule (main/app/folderpath.h).

#include "main/app/folderpath.h"

namespace sketra::fileops {

using sketra::fileNameOf;
using sketra::folderOf;

} // namespace sketra::fileops
