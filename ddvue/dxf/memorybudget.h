// SPDX-License-Identifier: MIT
#pragma once
// The memory a process may still take under its address-space limit, and
// whether a drawing of so many entities fits in it: a drawing that cannot
// is told at once instead of after the time it takes to fill the memory.

#include <QtGlobal>

namespace ddvue {

// What one entity of a drawing costs the reader in address space: GDAL's
// feature, the drawing's record and its points while their arrays grow,
// and its part of the answer written back. Measured on arrays of inserted
// lines: a million take some 200 MB; twenty million ran past 4 GB.
inline constexpr qint64 bytesPerEntity = 256;

// The process's address space now, in bytes.
qint64 addressSpaceUsed();

// Bytes of address space left under the process's limit; -1 when there is
// no limit.
qint64 addressSpaceLeft();

// `entities` entities fit in what is left.
bool roomForEntities(qint64 entities);

} // namespace ddvue
