// SPDX-License-Identifier: MIT
#include "style.h"

#include "platform/codepage/codepage.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace thumbnail::dgn {

namespace {

// Walks a style text from left to right, one tool at a time, and keeps the few parameters it
// knows. The parsing loop asks a forward-only cursor for names and values, then hands each value
// to a helper that makes a colour, a number or a text of it. A value that cannot be read gives an
// invalid colour or 0 and does not stop the walk; only a tool without an opening parenthesis does.
// When a parameter is repeated, the last usable colour or the last value stands.
QColor colourOf(const QByteArray &value)
{
    if (value.size() < 7 || value[0] != '#')
        return {};
    bool ok = false;
    const uint rgb = value.mid(1, 6).toUInt(&ok, 16);
    return ok ? QColor::fromRgb(QRgb(0xFF000000u | rgb)) : QColor();
}

double numberOf(const QByteArray &value)
{
    // "12.5g": the number before its unit; nothing usable is 0.
    const double n = std::strtod(value.constData(), nullptr);
    // strtod also accepts "inf" and "nan", which must not reach the size or the angle.
    return std::isfinite(n) ? n : 0;
}

QString textOf(const QByteArray &raw)
{
    // Decoding replaces malformed bytes, so only valid UTF-8 encodes back to the same bytes: a
    // lone E9 returns as EF BF BD and is read as ANSI instead.
    const QString utf8 = QString::fromUtf8(raw);
    return utf8.toUtf8() == raw ? utf8 : codepage::fromAnsi(raw);
}

// A cursor over a zero-terminated text that it does not own, so the text must outlive it; the
// words and values it returns are copies. A null text reads as an empty one.
class Reader {
public:
    explicit Reader(const char *text) : m_p(text ? text : "") {}

    bool atEnd() const { return *m_p == '\0'; }
    bool take(char c)
    {
        if (*m_p != c)
            return false;
        ++m_p;
        return true;
    }
    void skipSpaces()
    {
        while (*m_p == ' ')
            ++m_p;
    }
    // Up to (not including) one of the stop characters.
    QByteArray word(const char *stops)
    {
        const char *start = m_p;
        while (*m_p && !std::strchr(stops, *m_p))
            ++m_p;
        return QByteArray(start, m_p - start);
    }
    // A value: quoted (with \" inside) or bare up to "," or ")".
    QByteArray value()
    {
        if (!take('"'))
            return word(",)");
        QByteArray out;
        while (*m_p && *m_p != '"') {
            // Only a backslash before a quote is dropped; one before anything else stays in the
            // value.
            if (*m_p == '\\' && m_p[1] == '"')
                ++m_p;
            out += *m_p++;
        }
        take('"');
        return out;
    }

private:
    const char *m_p;
};

} // namespace

Style parseStyle(const char *text)
{
    Style style;
    Reader r(text);
    while (!r.atEnd()) {
        r.skipSpaces();
        const QByteArray tool = r.word("(;");
        // This also ends the loop after a trailing ";", where the tool name is empty.
        if (!r.take('('))
            break;
        while (!r.atEnd() && !r.take(')')) {
            const QByteArray key = r.word(":,)");
            // A key without a value is skipped along with its comma; a ")" is left for the loop
            // condition to take.
            if (!r.take(':')) {
                r.take(',');
                continue;
            }
            const QByteArray value = r.value();
            if (tool == "PEN" && key == "c") {
                if (const QColor c = colourOf(value); c.isValid())
                    style.pen = c;
            } else if (tool == "BRUSH" && key == "fc") {
                // Unlike the pen, which keeps its earlier colour, an unreadable fill leaves the
                // shape unfilled.
                style.brush = colourOf(value);
            } else if (tool == "LABEL") {
                // Any parameter marks the style as a label, even one not used here, but an empty
                // LABEL() does not.
                style.label = true;
                if (key == "t")
                    style.text = textOf(value);
                else if (key == "s")
                    style.size = numberOf(value);
                else if (key == "a")
                    style.angle = numberOf(value);
                else if (key == "c")
                    if (const QColor c = colourOf(value); c.isValid())
                        style.pen = c;
            }
            r.take(',');
        }
        r.skipSpaces();
        r.take(';');
    }
    return style;
}

} // namespace thumbnail::dgn
