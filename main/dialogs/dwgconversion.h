// SPDX-License-Identifier: MIT
#pragma once
// The file side of the batch conversion: which folder texts name the same
// folder, which files of a folder are converted, and saving a drawing again
// so that the file being read is never written onto.

#include <QString>
#include <QStringList>

#include <optional>

namespace sketra {

class ViewerControl;

// The target releases the dialog offers, in its order: the caption of the
// choice and the DWG release code of the control's save.
struct TargetRelease {
    const char *caption;
    qint32 code;
};
// clang-format off
inline constexpr TargetRelease TargetReleases[] = {
    {"R14",        12},
    {"2000-2002",  13},
    {"2004-2006",  16},
};
// clang-format on

// True when the two folder texts are the same text (also both empty), or
// name the same folder however spelled: a trailing "/", "..", a link.
bool sameFolder(const QString &a, const QString &b);

// The names (not paths) of the DWG files of a folder in name order: every
// regular file whose name ends in ".dwg" in any case, hidden ones included.
// Nothing when the folder cannot be read.
std::optional<QStringList> dwgFilesIn(const QString &folder);

// Saves the drawing loaded in `control` as `target` in the release `code`.
// The control writes a fresh file beside the target, which takes the
// target's name (and, when it replaces a file, that file's permissions)
// only once the save succeeded; a failed save leaves the target as it was
// and no partial file. False with the reason in `error`.
bool saveDwgWhole(ViewerControl &control, const QString &target, qint32 code, QString &error);

} // namespace sketra
