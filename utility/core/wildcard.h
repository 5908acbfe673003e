// SPDX-License-Identifier: MIT
#pragma once
// A file-name pattern with the wildcards "*" (any run of characters) and "?"
// (one character), matched without letter case, as the desktop's users expect
// from "*.dwg". As on the system the patterns come from, a pattern ending in
// ".*" also takes names without an extension, so "*.*" takes every name.

#include <QByteArray>
#include <QString>

namespace brantel {

class Wildcard {
public:
    explicit Wildcard(const QString &pattern);

    // A name as the kernel gives it (UTF-8 bytes, no separator).
    bool matches(const char *name, qsizetype size) const;
    bool matches(const QByteArray &name) const { return matches(name.constData(), name.size()); }
    bool matches(const QString &name) const;

private:
    bool matchesOne(const char *name, qsizetype size, const QByteArray &pattern) const;
    bool matchesOne(const QString &name, const QString &pattern) const;

    bool m_ascii = true;        // an ASCII pattern is matched on the bytes themselves
    QByteArray m_bytes;         // lower-cased pattern, ASCII patterns only
    QByteArray m_bytesBare;     // the same without a final ".*"
    QString m_folded;           // case-folded pattern
    QString m_foldedBare;
    bool m_hasBare = false;
};

} // namespace brantel
