// SPDX-License-Identifier: MIT
#include "output.h"

#include "platform/com/collection.h"
#include "platform/filenames/filenames.h"

namespace comcall {

// Turns results into bytes for printing. resultLines chooses the form by the variant's type, and
// sends the items of a collection, and the text of types without a case of their own, through
// outputBytes. That function first replaces what cannot be turned back, then converts the text
// piece by piece between its NULs.
QByteArray outputBytes(const QString &text)
{
    // What the name pair cannot turn back (a NUL, a surrogate that no byte
    // was kept as) is taken out first; the rest goes back byte for byte.
    QString clean = text;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const char16_t u = clean[i].unicode();
        // Both halves of a proper pair are stepped over together. Tested singly, U+1F600 (D83D
        // DE00) would have each half replaced.
        if (QChar::isHighSurrogate(u) && i + 1 < clean.size() && QChar::isLowSurrogate(clean[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(u) && !(u >= 0xDC80 && u <= 0xDCFF))
            clean[i] = QChar::ReplacementCharacter;
    }
    QByteArray out;
    // Empty pieces are kept: a, NUL, NUL, b splits into three, and the two joins put both NULs
    // back.
    const QStringList pieces = clean.split(QChar(0));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += '\0';
        out += filenames::toBytes(pieces[i]).value_or(QByteArray());
    }
    return out;
}

std::vector<QByteArray> resultLines(const com::Variant &v)
{
    switch (v.type()) {
    case com::VarType::Void:
        return {};
    case com::VarType::Bool:
        return {QByteArray::number(v.rawInt())};
    case com::VarType::Date:
        return {v.toDate().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8()};
    case com::VarType::Bytes:
        return {v.rawBytes()};
    case com::VarType::Dispatch: {
        // Asked first, so that a collection lists its items; an empty one gives no lines rather
        // than an object's name.
        if (auto c = v.object().as<com::ICollection>()) {
            std::vector<QByteArray> lines;
            for (const QString &item : com::texts(c.get()))
                lines.push_back(outputBytes(item));
            return lines;
        }
        const com::InterfaceInfo *info = com::typeInfoOf(v.object().get());
        return {QStringLiteral("[object %1]").arg(info ? info->name : QStringLiteral("IDispatch")).toUtf8()};
    }
    case com::VarType::Null:
        return {QByteArrayLiteral("Null")};
    default:
        return {outputBytes(v.toText())};
    }
}

} // namespace comcall
