// SPDX-License-Identifier: MIT
#pragma once
// The file masks of the file lists and of the file dialogs' types:
// patterns separated by ";", each with "*", "?" and "[...]", matched against
// a whole name without regard to letter case, as the file-type filters
// always were. "*.*" matches names without a dot as well, as the old masks
// did.

#include <QByteArray>
#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <vector>

namespace filenames {

class NamePattern {
public:
    explicit NamePattern(const QString &pattern);

    bool matches(QStringView name) const;
    // The same on a name's bytes as the kernel gives them. The usual masks,
    // a type ("*.dwg"), are decided on the bytes alone; only a name that
    // none of them takes and that another mask might is made a text.
    bool matchesBytes(QByteArrayView name) const;
    // No mask at all (an empty pattern): nothing is listed.
    bool isEmpty() const { return !m_everything && m_suffixes.empty() && m_masks.empty(); }

private:
    bool m_everything = false;
    std::vector<QString> m_suffixes;          // "*.dwg" as ".dwg": most masks are just a type
    std::vector<QByteArray> m_asciiSuffixes;  // those of them in ASCII, lower case, as bytes
    bool m_textNeeded = false;                // a suffix beyond ASCII, or another mask
    std::vector<QRegularExpression> m_masks;  // every other mask
};

} // namespace filenames
