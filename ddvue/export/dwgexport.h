// SPDX-License-Identifier: MIT
#pragma once
// Saving as DWG. Nothing available here writes DWG, so the only save that
// can be honoured is to the release the drawing already has: a copy of the
// file, whole. Every other release fails before anything is written.

#include "ddvue/errors.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ddvue {

struct DwgRelease {
    qint32 code;      // the caller's version code
    const char *mark; // the file's first six bytes
    const char *name;
};

// clang-format off
inline constexpr DwgRelease dwgReleases[] = {
    {12, "AC1014", "AutoCAD R14"},
    {13, "AC1015", "AutoCAD R2000"},
    {16, "AC1018", "AutoCAD R2004"},
};
// clang-format on

const DwgRelease *releaseOfCode(qint32 code);

// Saves the DWG file `source` (whose first bytes are `mark`) as `target` in
// the release of `code`. A target that is the source itself already is that
// release: nothing is written and nothing fails.
std::optional<Failure> saveDwg(const QString &source, const QByteArray &mark, const QString &target, qint32 code);

} // namespace ddvue
