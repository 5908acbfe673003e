/*
 * Sorts each part of a semicolon-separated pattern once, at construction, into a catch-all flag, a
 * suffix or a wildcard expression. Matching tries these in that order, cheapest first, and stops
 * at the first hit; a pattern without a usable part matches nothing.
 */
#include "main/browser/namepattern.h"

namespace sketra {

namespace {

bool hasWildcard(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?') || text.contains(u'[');
}

} // namespace

NamePattern::NamePattern(const QString &pattern)
{
    for (const QString &part : pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString mask = part.trimmed();
        if (mask.isEmpty())
            continue;
        // "*.*" also takes names without a dot, which it would refuse as an expression.
        if (mask == u"*" || mask == u"*.*") {
            m_everything = true;
        } else if (mask.startsWith(u"*.") && !hasWildcard(QStringView(mask).mid(1))) {
            // "*.dwg" is kept as ".dwg", dot included; "*.d?g" becomes an expression.
            m_suffixes.push_back(mask.mid(1));
        } else {
            QRegularExpression re = QRegularExpression::fromWildcard(mask, Qt::CaseInsensitive);
            re.optimize();
            m_masks.push_back(std::move(re));
        }
    }
}

bool NamePattern::matches(QStringView name) const
{
    if (m_everything)
        return true;
    for (const QString &suffix : m_suffixes)
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    for (const QRegularExpression &re : m_masks)
        if (re.match(name).hasMatch())
            return true;
    return false;
}

} // namespace sketra
