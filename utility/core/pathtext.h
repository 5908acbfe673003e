// SPDX-License-Identifier: MIT
#pragma once
// Taking names apart and putting them together, on texts alone: nothing here
// touches the disk. Both "\" and "/" count as separators where a name is
// searched for one; names that are built get "/".

#include <QString>

namespace brantel::pathtext {

inline bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

QString rightPath(const QString &path);      // "" stays ""; adds "/" unless one ends it
QString title(const QString &name);          // last component, trailing separators dropped
QString folder(const QString &name);         // everything before the last component
QString extension(const QString &name);      // after the last "." of the last component
QString baseName(const QString &name);       // last component without its extension
bool titleValidate(const QString &name);     // none of \ / : * ? < > | "

} // namespace brantel::pathtext
