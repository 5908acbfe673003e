// SPDX-License-Identifier: MIT
#pragma once
// A text box that shows a file or folder path: the box shows the path as
// every name is shown (platform/filenames/shownname.h), and keeps the path
// itself, bytes and all, for the dialog to use. A GBK name's kept bytes
// would show as boxes no one can read; its shown text names another file.

#include <QString>

class QLineEdit;

namespace sketra {

// Shows `path` in the box (and as its tool tip) and keeps it.
void showPath(QLineEdit &box, const QString &path);

// The path the box shows: the one kept by showPath while the box still
// shows it, else the box's text as it stands (typed, or put in by code).
QString pathIn(const QLineEdit &box);

} // namespace sketra
