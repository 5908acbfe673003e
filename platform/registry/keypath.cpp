// SPDX-License-Identifier: MIT
#include "keypath.h"

namespace reg {

// Reports the first problem met in a key name, stepping through its UTF-16 units. splitKeyPath
// trims and splits a path, then puts each part through this check and stops at the first refusal;
// the hive parser uses the same check for section lines.
QString keyNameProblem(QStringView name)
{
    if (name.isEmpty())
        return QStringLiteral("empty key name");
    if (name.size() > MaxKeyNameLength)
        return QStringLiteral("key name longer than %1 characters").arg(MaxKeyNameLength);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == u'\\')
            return QStringLiteral("backslash in a key name");
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("control character in a key name");
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("lone surrogate in a key name");
    }
    return {};
}

std::optional<QStringList> splitKeyPath(const QString &path, QString *problem)
{
    // For "\a\b\" from becomes 1 and to becomes 4, which leaves "a\b". The bounds meet when the
    // path holds nothing but backslashes.
    qsizetype from = 0, to = path.size();
    while (from < to && path[from] == u'\\')
        ++from;
    while (to > from && path[to - 1] == u'\\')
        --to;
    // Splitting an empty text would give one empty part, which the check refuses; here it means
    // the root itself.
    if (from == to)
        return QStringList();
    const QStringList parts = QStringView(path).sliced(from, to - from).toString().split(u'\\');
    for (const QString &p : parts) {
        const QString why = keyNameProblem(p);
        if (!why.isEmpty()) {
            if (problem)
                *problem = why + QStringLiteral(" in \"") + path + u'"';
            return std::nullopt;
        }
    }
    return parts;
}

} // namespace reg
