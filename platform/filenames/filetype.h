// SPDX-License-Identifier: MIT
#pragma once
// What a file is, as the programs tell it: by its name's extension alone.
//
// Only "/" separates a path's parts ("\" is a character a name may hold),
// so the extension is what follows the last "." of the part after the last
// "/". The file's own bytes are not read: a list decides for every item on
// a click, and a name is what the user sees the type by. Reading the bytes
// (a DWG's version mark) comes after this, for a file the name called a
// drawing.

#include <QString>
#include <QStringView>

namespace filenames {

// The extension of the last part of `path`, upper-cased ("DWG"); empty when
// that part holds no ".".
QString upperExtension(QStringView path);

// True when `path` names a DWG drawing: its extension is "dwg" in any case.
bool isDwgName(QStringView path);

} // namespace filenames
