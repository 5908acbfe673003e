// SPDX-License-Identifier: MIT
#include "namepattern.h"

#include "filenames.h"

#include <algorithm>

namespace filenames {

namespace {

// Sorts each mask into the cheapest test that can decide it: match everything, compare a suffix,
// or run a regular expression. Names are tried against these in that order, and the first hit
// wins. The byte path makes a text only when some mask cannot be decided on ASCII suffixes.
bool hasWildcard(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?') || text.contains(u'[');
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

inline char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// `name` ends in `suffix` (lower-case ASCII), ASCII letters compared without case.
bool endsWithFolded(QByteArrayView name, const QByteArray &suffix)
{
    // Without this check `tail` would point before the start of a shorter name.
    if (name.size() < suffix.size())
        return false;
    const char *tail = name.data() + (name.size() - suffix.size());
    for (qsizetype i = suffix.size() - 1; i >= 0; --i) {
        if (lowerAscii(tail[i]) != suffix[i])
            return false;
    }
    return true;
}

} // namespace

NamePattern::NamePattern(const QString &pattern)
{
    for (const QString &part : pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString mask = part.trimmed();
        if (mask.isEmpty())
            continue;
        if (mask == u"*" || mask == u"*.*") {
            // The leading star is skipped in the wildcard test: "*.tar.gz" becomes the suffix
            // ".tar.gz", while "*.d?g" goes on to the expressions.
            m_everything = true;
        } else if (mask.startsWith(u"*.") && !hasWildcard(QStringView(mask).mid(1))) {
            const QString suffix = mask.mid(1);
            m_suffixes.push_back(suffix);
            // Lower-cased here because endsWithFolded folds only the name's side.
            if (isAscii(suffix))
                m_asciiSuffixes.push_back(suffix.toLower().toLatin1());
            else
                m_textNeeded = true;
        } else {
            QRegularExpression re = QRegularExpression::fromWildcard(mask, Qt::CaseInsensitive);
            re.optimize();
            m_masks.push_back(std::move(re));
            m_textNeeded = true;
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
    if (m_masks.empty())
        return false;
    // The expressions take only valid text: a byte kept from a name that is
    // not UTF-8 is one character to them, standing for no letter.
    QString text = name.toString();
    // Valid surrogate pairs are stepped over whole; each lone surrogate is replaced one for one,
    // so the length stays the same and a "?" takes one raw byte.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar(QChar::ReplacementCharacter);
    }
    for (const QRegularExpression &re : m_masks)
        if (re.match(text).hasMatch())
            return true;
    return false;
}

bool NamePattern::matchesBytes(QByteArrayView name) const
{
    if (m_everything)
        return true;
    for (const QByteArray &suffix : m_asciiSuffixes)
        if (endsWithFolded(name, suffix))
            return true;
    // When no mask needs text, the loop above has already tried them all, and the answer is false.
    return m_textNeeded && matches(filenames::toText(name));
}

} // namespace filenames
