// SPDX-License-Identifier: MIT
#include "shownname.h"

#include "filenames.h"

#include "platform/codepage/codepage.h"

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

QString shownComponent(QStringView component)
{
    if (!holdsRawBytes(component))
        return component.toString();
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
        return false;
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
    if (!holdsRawBytes(name))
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
