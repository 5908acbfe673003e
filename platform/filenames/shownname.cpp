// SPDX-License-Identifier: MIT
#include "shownname.h"

#include "filenames.h"

#include "platform/codepage/codepage.h"

#include <algorithm>

namespace filenames {

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isEscape(char16_t u) { return u >= kFirstEscape && u <= kLastEscape; }

QString escapedBytes(QStringView component)
{
    QString out;
    out.reserve(component.size() + 8);
    for (qsizetype i = 0; i < component.size(); ++i) {
        const QChar c = component[i];
        if (c.isHighSurrogate() && i + 1 < component.size() && component[i + 1].isLowSurrogate()) {
            out += c;
            out += component[++i];
        } else if (isEscape(c.unicode())) {
            out += u"\\x";
            out += QString::number(c.unicode() - 0xDC00, 16).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

// Chinese as GBK reads: ideographs, the ideographic space and punctuation,
// and the full-width forms.
bool isGbkChinese(char16_t u)
{
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF);
}

// Whether a component that is valid UTF-8 holds GBK text instead. A GBK
// character whose lead byte is C2-DF and trail byte 80-BF is also a valid
// two-byte UTF-8 sequence, so many short GBK names are valid UTF-8 (暖通 is
// "ů" and a combining mark, 图纸 a Greek letter and a Hebrew point). Such a
// reading has no character beyond U+07FF (Chinese in UTF-8 has three-byte
// characters only) and holds what no name written in UTF-8 holds: a
// combining mark after a letter that is itself accented (NFC would have
// composed it, NFD decomposed the letter), letters of two scripts side by
// side, or C1 control characters. It is read as GBK only when its GBK
// reading is Chinese throughout, so "café", "Ελλάδα" or "файл" stay as they
// are.
bool utf8ReadsAsGbk(QStringView component)
{
    bool beyondAscii = false;
    bool odd = false;
    QChar::Script script = QChar::Script_Unknown;
    char16_t previous = 0;
    for (const QChar c : component) {
        const char16_t u = c.unicode();
        if (u >= 0x800)
            return false;
        if (u >= 0x80) {
            beyondAscii = true;
            if (u < 0xA0 || (c.isMark() && (previous == 0 || previous >= 0x80)))
                odd = true;
            const QChar::Script s = c.script();
            if (c.isLetter() && s != QChar::Script_Common && s != QChar::Script_Inherited) {
                if (script != QChar::Script_Unknown && s != script)
                    odd = true;
                script = s;
            }
        }
        previous = u;
    }
    if (!beyondAscii || !odd)
        return false;
    const std::optional<QByteArray> bytes = toBytes(component);
    if (!bytes)
        return false;
    const QString gbk = codepage::fromAnsi(*bytes);
    for (const QChar c : gbk) {
        if (c.unicode() >= 0x80 && !isGbkChinese(c.unicode()))
            return false;
    }
    return true;
}

QString shownComponent(QStringView component)
{
    if (!holdsRawBytes(component)) {
        if (utf8ReadsAsGbk(component))
            return codepage::fromAnsi(*toBytes(component));
        return component.toString();
    }
    if (const std::optional<QByteArray> bytes = toBytes(component)) {
        const QString gbk = codepage::fromAnsi(*bytes);
        if (!gbk.contains(QChar(codepage::Replacement)))
            return gbk;
    }
    return escapedBytes(component);
}

// The component's GBK reading, where it has one and it is what is shown.
bool readsAsGbk(QStringView component)
{
    if (!holdsRawBytes(component))
        return utf8ReadsAsGbk(component);
    const std::optional<QByteArray> bytes = toBytes(component);
    return bytes && !codepage::fromAnsi(*bytes).contains(QChar(codepage::Replacement));
}

} // namespace

QString prefixedName(QStringView prefix, QStringView name)
{
    if (!readsAsGbk(name))
        return prefix.toString() + name.toString();
    return toText(codepage::toAnsi(prefix)) + name.toString();
}

QString shownText(QStringView name)
{
    // Most names are ASCII, shown as they are at no cost.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return name.toString();
    QString out;
    out.reserve(name.size());
    qsizetype start = 0;
    for (;;) {
        const qsizetype slash = name.indexOf(u'/', start);
        out += shownComponent(name.mid(start, slash < 0 ? -1 : slash - start));
        if (slash < 0)
            break;
        out += u'/';
        start = slash + 1;
    }
    return out;
}

} // namespace filenames
