// SPDX-License-Identifier: MIT
#include "pathtext.h"

namespace brantel::pathtext {

namespace {

// Splits names at their last separator; title and folder first drop trailing separators, and
// extension and baseName build on title.
QString withoutTrailingSeparators(QString s)
{
    while (!s.isEmpty() && isSeparator(s.back()))
        s.chop(1);
    return s;
}

qsizetype lastSeparator(const QString &s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (isSeparator(s[i]))
            return i;
    return -1;
}

} // namespace

QString rightPath(const QString &path)
{
    if (path.isEmpty() || isSeparator(path.back()))
        return path;
    return path + u'/';
}

QString title(const QString &name)
{
    const QString s = withoutTrailingSeparators(name);
    // With no separator the index is -1, so mid(0) keeps the whole name.
    return s.mid(lastSeparator(s) + 1);
}

QString folder(const QString &name)
{
    const QString s = withoutTrailingSeparators(name);
    const qsizetype i = lastSeparator(s);
    // The separator stays: "a/b/" gives "a/".
    return i < 0 ? QString() : s.left(i + 1);
}

QString extension(const QString &name)
{
    const QString t = title(name);
    const qsizetype dot = t.lastIndexOf(u'.');
    return dot < 0 ? QString() : t.mid(dot + 1);
}

QString baseName(const QString &name)
{
    const QString t = title(name);
    const QString ext = extension(name);
    // The extra 1 removes the dot. "a." has an empty extension and keeps its dot, while ".txt"
    // gives an empty base name.
    return ext.isEmpty() ? t : t.left(t.size() - ext.size() - 1);
}

bool titleValidate(const QString &name)
{
    for (QChar c : name)
        if (QStringView(u"\\/:*?<>|\"").contains(c))
            return false;
    return true;
}

} // namespace brantel::pathtext
