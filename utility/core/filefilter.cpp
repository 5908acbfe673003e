// SPDX-License-Identifier: MIT
#include "filefilter.h"

#include "pathtext.h"

namespace brantel::filefilter {

namespace {

// Breaks a filter text at its NULs into alternating descriptions and patterns, the shape that the
// default text also has. The dialog conversion walks the resulting list two items at a time, and
// the lookup by index picks a single pattern from it. Completing a name with an extension works
// apart from the list, on one pattern that the caller passes in. No state is kept between calls.
QStringList items(const QString &fileType)
{
    QStringList parts = fileType.split(QChar(0));
    // Closing NULs leave empty items at the end, and an empty text splits into one empty item;
    // both are dropped here. An empty item in the middle stays, since removing it would shift
    // every later pair.
    while (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    return parts;
}

} // namespace

QString allFiles()
{
    return QStringLiteral("所有文件(*.*)") + QChar(0) + QStringLiteral("*.*");
}

QList<ui::FileFilter> toDialog(const QString &fileType)
{
    const QStringList parts = items(fileType);
    QList<ui::FileFilter> filters;
    // With five items the loop runs for 0 and 2 and ends at 4, where i + 1 is no longer inside the
    // list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        ui::FileFilter f{parts[i], {}};
        for (QString p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p.compare(u"*.exe", Qt::CaseInsensitive) == 0) {
                f.programs = true;
                p = QStringLiteral("*");
            }
            f.patterns << (p == u"*.*" ? QStringLiteral("*") : p);
        }
        filters << f;
    }
    return filters;
}

QString pattern(const QString &fileType, int index)
{
    // Patterns sit at the odd positions, so index 1 reads item 3. A position past the end gives an
    // empty string through value().
    return index < 0 ? QString() : items(fileType).value(2 * index + 1);
}

QString withExtension(const QString &name, const QString &pattern)
{
    const QString ext = pathtext::extension(pattern);
    // On Linux a "*", "?" or a bare "." would stay in the file's name.
    if (ext.isEmpty() || ext.contains(u'*') || ext.contains(u'?'))
        return name;
    // A match returns the name untouched, so "plan.DWG" keeps its capitals under "*.dwg".
    if (ext.compare(pathtext::extension(name), Qt::CaseInsensitive) == 0)
        return name;
    QString base = name;
    while (base.endsWith(u'.'))
        base.chop(1);
    return base + u'.' + ext;
}

} // namespace brantel::filefilter
