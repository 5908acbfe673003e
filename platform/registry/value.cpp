// SPDX-License-Identifier: MIT
#include "value.h"

#include "platform/codepage/codepage.h"

#include <QtEndian>

namespace reg {

namespace {

// Converts between typed values and the raw bytes they are stored as. Texts and item lists pass
// through the two UTF-16 helpers, which fix the byte order whatever the host's is, and numbers
// through Qt's endian functions. The readers return an empty result or nullopt when the type does
// not fit, while the ANSI pair passes the bytes of non-text types through.
QByteArray utf16le(QStringView text)
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), out.data() + 2 * i);
    return out;
}

// Halving the size drops an odd last byte: five bytes give two units.
QString fromUtf16le(const QByteArray &data)
{
    QString out(data.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(qFromLittleEndian<quint16>(data.constData() + 2 * i));
    return out;
}

} // namespace

Value Value::fromString(QStringView text, Type type)
{
    return {type, utf16le(text) + QByteArray(2, '\0')};
}

Value Value::fromMultiString(const QStringList &items)
{
    // The items "a" and "b" become a, NUL, b, NUL; fromString adds the closing NUL, which makes 10
    // bytes.
    QString joined;
    for (const QString &item : items)
        joined += item + QChar(0);
    return fromString(joined, Type::MultiSz);
}

Value Value::fromDword(quint32 number)
{
    QByteArray data(4, Qt::Uninitialized);
    qToLittleEndian(number, data.data());
    return {Type::Dword, data};
}

bool Value::isString() const
{
    return type == Type::Sz || type == Type::ExpandSz || type == Type::MultiSz;
}

QString Value::text() const
{
    if (!isString())
        return {};
    QString t = fromUtf16le(data);
    if (t.endsWith(QChar(0)))
        t.chop(1);
    return t;
}

QStringList Value::items() const
{
    if (type != Type::MultiSz)
        return {};
    QStringList out;
    const QString all = fromUtf16le(data);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf(QChar(0), start);
        // Data without a closing NUL still yields its last item.
        if (end < 0)
            end = all.size();
        // Two NULs in a row end the list, so "a", "", "b" reads back as "a" alone.
        if (end == start)
            break;
        out << all.mid(start, end - start);
        start = end + 1;
    }
    return out;
}

std::optional<quint32> Value::dword() const
{
    // Checked first because the reads below take four bytes unconditionally.
    if (data.size() != 4)
        return std::nullopt;
    if (type == Type::Dword)
        return qFromLittleEndian<quint32>(data.constData());
    if (type == Type::DwordBigEndian)
        return qFromBigEndian<quint32>(data.constData());
    return std::nullopt;
}

QByteArray Value::ansiData() const
{
    return isString() ? codepage::toAnsi(fromUtf16le(data)) : data;
}

int Value::ansiSize() const
{
    return isString() ? codepage::ansiLength(fromUtf16le(data)) : int(data.size());
}

} // namespace reg
