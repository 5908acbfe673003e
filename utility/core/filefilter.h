// SPDX-License-Identifier: MIT
#pragma once
// The filter texts of the open and save dialogs: pairs of a description and
// a pattern, every item followed by a NUL ("所有文件(*.*)", NUL, "*.*"); a
// pattern may hold several wildcards separated by ";".

#include "platform/ui/dialogs.h"

#include <QString>

namespace brantel::filefilter {

// The default filter: every file.
QString allFiles();

// The pairs in the dialog seam's form. "*.*", every name with or without a
// dot where the texts were written, is "*" here; "*.exe", the programs there,
// is every file the user may run here, as a program has no extension; a
// description without a pattern at the end of the text is left out.
QList<ui::FileFilter> toDialog(const QString &fileType);

// The pattern of the filter at `index` (from 0), as written; empty when there
// is none.
QString pattern(const QString &fileType, int index);

// The save dialog's step after a choice: a name whose extension differs
// (without regard to case) from the pattern's gets the pattern's extension,
// the dots at its end removed first ("plan." and *.dwg give "plan.dwg");
// "*.jpg;*.jpeg" gives the text after the last dot, "jpeg". A pattern whose
// extension is "*", empty or holds a wildcard adds nothing.
QString withExtension(const QString &name, const QString &pattern);

} // namespace brantel::filefilter
