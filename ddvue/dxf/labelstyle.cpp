// SPDX-License-Identifier: MIT
#include "labelstyle.h"

namespace ddvue::dxf {

QByteArray mendedLabel(const QByteArray &style, bool quotesEscaped)
{
    const qsizetype label = style.indexOf("LABEL(");
    if (label < 0)
        return style;
    const qsizetype text = style.indexOf(",t:\"", label);
    const qsizetype open = text < 0 ? style.indexOf("(t:\"", label) : text;
    const qsizetype close = style.lastIndexOf('"');
    if (open < 0 || close <= open + 3)
        return style;
    const qsizetype from = open + 4;
    // The text as the drawing holds it.
    QByteArray raw;
    raw.reserve(close - from);
    for (qsizetype i = from; i < close; ++i) {
        if (quotesEscaped && style[i] == '\\' && i + 1 < close && style[i + 1] == '"')
            continue; // GDAL's escape of the quote that follows
        raw += style[i];
    }
    // As OGR reads a quoted string: a backslash escapes a quote or a
    // backslash.
    QByteArray escaped;
    escaped.reserve(raw.size() + 8);
    for (const char c : raw) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return style.left(from) + escaped + style.mid(close);
}

} // namespace ddvue::dxf
