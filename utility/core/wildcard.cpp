// SPDX-License-Identifier: MIT
#include "wildcard.h"

#include "platform/filenames/filenames.h"

namespace brantel {

namespace {

// Tests names against a pattern of "*" and "?" without regard to case. The constructor prepares
// the pattern once, as lower-cased bytes when it is pure ASCII and as case-folded UTF-16
// otherwise; the matches overloads bring the name into the same form. The two matchers follow the
// same steps, so a change to one belongs in the other as well.
inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Length of the UTF-8 character starting at `p` (a lone continuation byte or
// an invalid byte counts as one).
inline qsizetype utf8Length(const char *p, const char *end)
{
    qsizetype n = 1;
    if ((static_cast<unsigned char>(*p) & 0xC0) == 0xC0)
        while (p + n < end && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80)
            ++n;
    return n;
}

// Length of the character at `i` in UTF-16: a surrogate pair is one.
inline qsizetype utf16Length(const QString &s, qsizetype i)
{
    return (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
}

} // namespace

Wildcard::Wildcard(const QString &pattern)
{
    for (QChar c : pattern)
        if (c.unicode() >= 0x80)
            m_ascii = false;
    // A final ".*" is optional: "read.*" is also tried as "read", and "*.*" as "*", which accepts
    // names without a dot.
    m_hasBare = pattern.endsWith(QStringLiteral(".*"));
    const QString bare = m_hasBare ? pattern.chopped(2) : QString();
    if (m_ascii) {
        m_bytes = pattern.toLatin1().toLower();
        m_bytesBare = bare.toLatin1().toLower();
    } else {
        m_folded = pattern.toCaseFolded();
        m_foldedBare = bare.toCaseFolded();
    }
}

bool Wildcard::matches(const char *name, qsizetype size) const
{
    // The overloads hand over to each other on opposite values of m_ascii, so the call cannot come
    // back.
    if (!m_ascii)
        return matches(filenames::toText(QByteArrayView(name, size)));
    return matchesOne(name, size, m_bytes) || (m_hasBare && matchesOne(name, size, m_bytesBare));
}

bool Wildcard::matches(const QString &name) const
{
    if (m_ascii) {
        const QByteArray bytes = name.toUtf8();
        return matches(bytes.constData(), bytes.size());
    }
    const QString folded = name.toCaseFolded();
    return matchesOne(folded, m_folded) || (m_hasBare && matchesOne(folded, m_foldedBare));
}

// Greedy matching that goes back to the last "*" on a mismatch: linear for
// the usual patterns, never exponential.
bool Wildcard::matchesOne(const char *name, qsizetype size, const QByteArray &pattern) const
{
    // An empty pattern matches nothing, not even an empty name; the bare form of ".*" ends here.
    if (pattern.isEmpty())
        return false;
    const char *n = name, *end = name + size;
    const char *p = pattern.constData(), *pend = p + pattern.size();
    const char *star = nullptr, *resume = nullptr;
    while (n < end) {
        if (p < pend && *p == '*') {
            star = ++p;
            resume = n;
        } else if (p < pend && *p == '?') {
            ++p;
            // Steps over a whole UTF-8 character, so "?" takes "é" although it is two bytes.
            n += utf8Length(n, end);
        } else if (p < pend && *p == lowerAscii(*n)) {
            ++p;
            ++n;
        } else if (star) {
            // The last star takes one more character and the rest of the pattern starts over:
            // "*ab" on "aab" fails at the second "a", then matches from there.
            p = star;
            resume += utf8Length(resume, end);
            n = resume;
        } else {
            return false;
        }
    }
    // The name is used up; remaining stars may stand for nothing, but other leftovers mean no
    // match.
    while (p < pend && *p == '*')
        ++p;
    return p == pend;
}

bool Wildcard::matchesOne(const QString &name, const QString &pattern) const
{
    if (pattern.isEmpty())
        return false;
    qsizetype n = 0, p = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = ++p;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == u'?') {
            ++p;
            n += utf16Length(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star;
            // Moves by a whole surrogate pair, so a retry never starts in the middle of a
            // character.
            resume += utf16Length(name, resume);
            n = resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace brantel
