// SPDX-License-Identifier: MIT
#pragma once
// The bytes of one regular file copied into a file beside its target that
// has no name (O_TMPFILE) or a temporary one, then given the target's name
// in one step: nobody ever sees a target half-written, and a copy that
// fails or is stopped takes its temporary with it, leaving the target as it
// was. A file without a name vanishes with a process that dies; one that
// replaces a file is given a temporary name for the moment before the
// rename.
//
// The bytes go by copy_file_range, which lets the file system share them (a
// reflink) or copy them inside the kernel; holes of a sparse file stay
// holes; across file systems that refuse it, by read and write. The copy
// keeps the source's permissions, times and, where we may, its owner, as
// `cp -p` does.
//
// Temporary names are ".sketra-" + hex digits + ".part" in the target's
// folder. A process that is killed in the middle of a copy leaves one
// behind; removeLeftoverTemporaries() takes away exactly those, and nothing
// else, from a folder.

#include "fileoperation.h"

#include <QByteArray>

namespace fileoperation {

// `source` and `target` are the kernel's names; the source is a regular
// file. `progress` is asked after every piece whether to go on.
Result copyFileBytes(const QByteArray &source, const QByteArray &target, Existing existing,
                     const BytesProgress &progress);

// Whether copies into `folder` have no name until they are whole.
bool copiesStayUnnamed(const QByteArray &folder);

// Whether a name (without its folder) is one of our temporary names.
bool isTemporaryName(const QByteArray &name);

// Removes our own temporaries from a folder; how many went.
int removeLeftoverTemporariesBytes(const QByteArray &folder);

} // namespace fileoperation
