// SPDX-License-Identifier: MIT
#include "hiveformat.h"

#include "keypath.h"

#include <QStringDecoder>

namespace reg {

namespace {

// Converts a tree of keys to text and back. Writing goes depth first from writeHive through
// appendKey to appendValue, which picks the quoted, dword or hex form by what the value's type and
// bytes allow. Reading goes line by line in parseHive: a section line selects the current key
// through readSection, and the value lines after it are stored there by readValueLine and
// readData. The reading helpers throw a Failure that holds only the reason; parseHive catches it,
// adds the file and line, and drops the partly built tree.
constexpr int HexBytesPerLine = 25;

// ---- writing ------------------------------------------------------------

void appendQuoted(QString &out, QStringView text)
{
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u'"') {
            out += u'\\';
            out += c;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A valid pair is copied whole and i steps over its second half, which would otherwise
            // be escaped as a lone surrogate.
            out += c;
            out += text[++i];
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate()) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        } else {
            out += c;
        }
    }
    out += u'"';
}

// A REG_SZ that regedit's quoted form describes exactly: UTF-16 ending in its
// only NUL.
bool isPlainString(const Value &v, QString *text)
{
    if (v.type != Type::Sz || v.data.size() < 2 || v.data.size() % 2 != 0)
        return false;
    const QString t = v.text();
    // The text and one NUL must account for all the bytes: "ab" needs 2 * 2 + 2 = 6. Data of
    // another length, with no terminator or with two, is left to the hex form.
    if (t.contains(QChar(0)) || t.size() * 2 + 2 != v.data.size())
        return false;
    *text = t;
    return true;
}

// Starts a new line after every 25 bytes: at i = 25 the comma is followed by a backslash, a
// newline and two spaces, which parseHive trims off again. The break comes before a byte and never
// after the last one, so the list has no trailing comma, which readHexList would refuse.
void appendHex(QString &out, const QByteArray &data)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i > 0) {
            out += u',';
            if (i % HexBytesPerLine == 0)
                out += QStringLiteral("\\\n  ");
        }
        out += QStringLiteral("%1").arg(quint8(data[i]), 2, 16, QChar(u'0'));
    }
}

void appendValue(QString &out, const Key::NamedValue &nv)
{
    if (nv.name.isEmpty())
        out += u'@';
    else
        appendQuoted(out, nv.name);
    out += u'=';
    const Value &v = nv.value;
    QString text;
    if (isPlainString(v, &text)) {
        appendQuoted(out, text);
    } else if (v.type == Type::Dword && v.data.size() == 4) {
        out += QStringLiteral("dword:%1").arg(*v.dword(), 8, 16, QChar(u'0'));
    } else {
        // Strings that are not plain and a Dword that is not four bytes long also end up here; the
        // number in parentheses keeps their type.
        if (v.type == Type::Binary)
            out += QStringLiteral("hex:");
        else
            out += QStringLiteral("hex(%1):").arg(quint32(v.type), 0, 16);
        appendHex(out, v.data);
    }
    out += u'\n';
}

void appendKey(QString &out, const Key &key, const QString &path)
{
    // The section line is written even for a key without values, so empty keys survive. Values
    // must come before the subkeys, since a value line belongs to the nearest section above it.
    out += u'[' + path + QStringLiteral("]\n");
    for (const Key::NamedValue &nv : key.values())
        appendValue(out, nv);
    out += u'\n';
    for (const auto &c : key.children())
        appendKey(out, *c, path + u'\\' + c->name());
}

// ---- reading ------------------------------------------------------------

struct Failure {
    QString reason;
};

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Reads a quoted text starting at text[*pos] == '"'; leaves *pos after the
// closing quote.
QString readQuoted(QStringView text, qsizetype *pos)
{
    QString out;
    qsizetype i = *pos + 1;
    for (;;) {
        if (i >= text.size())
            throw Failure{QStringLiteral("unterminated quoted text")};
        const QChar c = text[i];
        if (c == u'"')
            break;
        if (c != u'\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= text.size())
            throw Failure{QStringLiteral("unterminated quoted text")};
        const QChar e = text[i + 1];
        if (e == u'\\' || e == u'"') {
            out += e;
            i += 2;
        } else if (e == u'u') {
            // Near the end of the text mid() returns fewer than four characters, hence the test of
            // the size before the digits.
            const QStringView hex = text.mid(i + 2, 4);
            bool ok = hex.size() == 4;
            for (QChar h : hex)
                ok = ok && isHexDigit(h);
            if (!ok)
                throw Failure{QStringLiteral("\\u needs four hexadecimal digits")};
            out += QChar(char16_t(hex.toUShort(nullptr, 16)));
            i += 6;
        } else {
            throw Failure{QStringLiteral("unknown escape \\%1").arg(e)};
        }
    }
    *pos = i + 1;
    return out;
}

QByteArray readHexList(QStringView list)
{
    QByteArray out;
    // A value without data is written with nothing after the colon. Splitting that would give one
    // empty item, which the loop would refuse as a bad byte.
    if (list.trimmed().isEmpty())
        return out;
    for (QStringView item : list.split(u',')) {
        item = item.trimmed();
        if (item.size() != 2 || !isHexDigit(item[0]) || !isHexDigit(item[1]))
            throw Failure{QStringLiteral("bad hex byte \"%1\"").arg(item)};
        out.append(char(item.toUShort(nullptr, 16)));
    }
    return out;
}

Value readData(QStringView data)
{
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        const QString text = readQuoted(data, &pos);
        if (pos != data.size())
            throw Failure{QStringLiteral("text after the closing quote")};
        return Value::fromString(text, Type::Sz);
    }
    if (data.startsWith(QStringLiteral("dword:"))) {
        const QStringView digits = data.sliced(6);
        // Eight hexadecimal digits fill exactly 32 bits, so the conversion below cannot overflow.
        bool ok = !digits.isEmpty() && digits.size() <= 8;
        for (QChar h : digits)
            ok = ok && isHexDigit(h);
        if (!ok)
            throw Failure{QStringLiteral("dword: needs one to eight hexadecimal digits")};
        return Value::fromDword(digits.toUInt(nullptr, 16));
    }
    if (data.startsWith(QStringLiteral("hex:")))
        return {Type::Binary, readHexList(data.sliced(4))};
    if (data.startsWith(QStringLiteral("hex("))) {
        const qsizetype close = data.indexOf(QStringLiteral("):"));
        // For "hex(2):25,00" close is 5, so the digits are sliced(4, 1) = "2" and the bytes start
        // at 7. Without "):" the digits stay empty and the check throws before close is used as a
        // position.
        const QStringView digits = close < 0 ? QStringView() : data.sliced(4, close - 4);
        bool ok = !digits.isEmpty() && digits.size() <= 8;
        for (QChar h : digits)
            ok = ok && isHexDigit(h);
        if (!ok)
            throw Failure{QStringLiteral("hex(type): needs a hexadecimal type number")};
        return {Type(digits.toUInt(nullptr, 16)), readHexList(data.sliced(close + 2))};
    }
    if (data == u"-")
        throw Failure{QStringLiteral("a value deletion has no place in a hive")};
    throw Failure{QStringLiteral("unknown value data \"%1\"").arg(data.left(20))};
}

Key *readSection(Key &top, QStringView line)
{
    if (!line.endsWith(u']'))
        throw Failure{QStringLiteral("section line without closing \"]\"")};
    const QString path = line.sliced(1, line.size() - 2).toString();
    if (path.startsWith(u'-'))
        throw Failure{QStringLiteral("a key deletion has no place in a hive")};
    const QStringList parts = path.split(u'\\');
    for (const QString &p : parts) {
        const QString why = keyNameProblem(p);
        if (!why.isEmpty())
            throw Failure{why};
    }
    // ensure returns a key that already exists, so a section that appears twice, even in another
    // letter case, adds to the same key.
    return &top.ensure(parts);
}

void readValueLine(Key &key, QStringView line)
{
    QString name;
    qsizetype pos = 0;
    if (line.startsWith(u'@')) {
        // The name stays empty, which is how the tree stores the default value. A quoted empty
        // name is refused below, so the default value has one spelling only.
        pos = 1;
    } else if (line.startsWith(u'"')) {
        name = readQuoted(line, &pos);
        if (name.isEmpty())
            throw Failure{QStringLiteral("empty value name (the default value is written @)")};
        if (name.size() > MaxValueNameLength)
            throw Failure{QStringLiteral("value name too long")};
    } else {
        throw Failure{QStringLiteral("expected a section \"[...]\" or a value line")};
    }
    if (pos >= line.size() || line[pos] != u'=')
        throw Failure{QStringLiteral("expected \"=\" after the value name")};
    // When a name is repeated within a key, the later line replaces the earlier value but keeps
    // its position.
    key.setValue(name, readData(line.sliced(pos + 1)));
}

} // namespace

QByteArray writeHive(const Key &top)
{
    QString out = QString::fromLatin1(HiveHeader) + QStringLiteral("\n\n");
    for (const auto &c : top.children())
        appendKey(out, *c, c->name());
    return out.toUtf8();
}

std::unique_ptr<Key> parseHive(const QByteArray &bytes, const QString &fileLabel, QString *error)
{
    auto top = std::make_unique<Key>();
    Key *current = nullptr;
    bool headerSeen = false;
    QByteArrayView rest(bytes);
    // A UTF-8 byte order mark is skipped; left in place it would become part of the first line.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    int lineNo = 0;
    int startLine = 0;
    try {
        // Each line is decoded on its own, so a multi-byte sequence cut off by the line end is an
        // error and does not spill into the next line.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString pending; // a hex list continued on the next lines
        while (!rest.isEmpty()) {
            qsizetype nl = rest.indexOf('\n');
            QByteArrayView raw = nl < 0 ? rest : rest.first(nl);
            rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
            ++lineNo;
            if (raw.endsWith('\r'))
                raw.chop(1);
            if (pending.isEmpty())
                startLine = lineNo;
            QString line = utf8(raw);
            if (utf8.hasError())
                throw Failure{QStringLiteral("not valid UTF-8")};
            if (!pending.isEmpty()) {
                // Only the backslash was chopped and the comma kept, so "hex:00,01," and "  02"
                // join to "hex:00,01,02". While a list is pending, blank lines and lines with ";"
                // are taken as part of it.
                line = pending + line.trimmed();
                pending.clear();
            } else if (line.trimmed().isEmpty() || line.startsWith(u';')) {
                continue;
            }
            // Only hex lists go on over several lines: "hex:00,01,\".
            if (!line.startsWith(u'[') && (line.endsWith(u",\\") || line.endsWith(u":\\"))) {
                line.chop(1);
                pending = line;
                continue;
            }
            // Blank lines and comments may come before the header, since they were skipped above;
            // anything else must wait for it.
            if (!headerSeen) {
                if (line.trimmed() != QLatin1String(HiveHeader))
                    throw Failure{QStringLiteral("missing the header line \"%1\"").arg(HiveHeader)};
                headerSeen = true;
                continue;
            }
            if (line.startsWith(u'[')) {
                current = readSection(*top, line);
                continue;
            }
            if (!current)
                throw Failure{QStringLiteral("value line before the first section")};
            readValueLine(*current, line);
        }
        // Errors found at the end point to the last line. For an empty file that is 0, which the
        // handler raises to 1.
        startLine = lineNo;
        if (!pending.isEmpty())
            throw Failure{QStringLiteral("hex data continued past the end of the file")};
        if (!headerSeen)
            throw Failure{QStringLiteral("missing the header line \"%1\"").arg(HiveHeader)};
    } catch (const Failure &f) {
        if (error)
            *error = QStringLiteral("%1:%2: %3").arg(fileLabel).arg(qMax(startLine, 1)).arg(f.reason);
        return nullptr;
    }
    return top;
}

} // namespace reg
