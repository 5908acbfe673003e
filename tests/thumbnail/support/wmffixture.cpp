// SPDX-License-Identifier: MIT
#include "wmffixture.h"

#include "littleendian.h"

#include <QtEndian>

namespace sketra::test::wmf {

namespace {


// Builds metafiles as byte strings that callers join with +. Each drawing helper ends in record(),
// which adds the size and function; metafile() appends the end record and puts the headers in
// front. Scalar parameters are listed last first, as the format stores them, so y precedes x and
// bottom precedes left; point lists like this one keep x before y. Brushes and pens fill the
// object table in the order they are made, and select() and remove() refer to them by that index.
QByteArray pointsRecord(quint16 function, std::initializer_list<QPoint> points)
{
    QByteArray params;
    put16(params, quint16(points.size()));
    for (QPoint p : points) {
        put16(params, quint16(p.x()));
        put16(params, quint16(p.y()));
    }
    return record(function, {}, params);
}

} // namespace

QByteArray record(quint16 function, std::initializer_list<qint16> params, const QByteArray &tail)
{
    QByteArray body;
    for (qint16 p : params)
        put16(body, quint16(p));
    body.append(tail);
    if (body.size() % 2)
        body.append('\0');
    QByteArray r;
    // The size is in 16-bit words and includes itself (2) and the function (1): select(0) has one
    // parameter, so it claims 4 words and takes 8 bytes.
    put32(r, quint32(3 + body.size() / 2));
    put16(r, function);
    return r + body;
}

std::pair<qint16, qint16> colour(QColor c)
{
    // Red is the low byte and green the high byte of the first word. A green of 128 or more makes
    // the qint16 negative, but put16() writes the same bits.
    return {qint16(c.red() | c.green() << 8), qint16(c.blue())};
}

QByteArray metafile(const QByteArray &records, const File &file)
{
    QByteArray out;
    if (file.bounds) {
        put32(out, 0x9AC6CDD7);
        put16(out, 0);
        put16(out, quint16(file.bounds->left()));
        put16(out, quint16(file.bounds->top()));
        // QRect::right() would give left + width - 1, so the edge is added up here: a width of
        // 2000 from 0 ends at 2000, not 1999.
        put16(out, quint16(file.bounds->left() + file.bounds->width()));
        put16(out, quint16(file.bounds->top() + file.bounds->height()));
        put16(out, 1440);
        put32(out, 0);
        put16(out, 0); // checksum, not looked at
    }
    const QByteArray body = records + record(0x0000, {});
    put16(out, file.type);
    put16(out, 9);
    put16(out, 0x0300);
    // 9 words are the metafile header itself; the placeable header is not counted. For filled()
    // the records take 43 words, the end record included, which gives 52.
    put32(out, file.claimedWords.value_or(quint32(9 + body.size() / 2)));
    put16(out, file.objects);
    put32(out, 0);
    put16(out, 0);
    return out + body;
}

QByteArray window(int x, int y, int width, int height)
{
    return record(0x020B, {qint16(y), qint16(x)}) + record(0x020C, {qint16(height), qint16(width)});
}

QByteArray solidBrush(QColor c)
{
    const auto [lo, hi] = colour(c);
    return record(0x02FC, {0, lo, hi, 0});
}

QByteArray nullBrush() { return record(0x02FC, {1, 0, 0, 0}); }

QByteArray pen(QColor c, int width, int style)
{
    const auto [lo, hi] = colour(c);
    return record(0x02FA, {qint16(style), qint16(width), 0, lo, hi});
}

QByteArray select(int index) { return record(0x012D, {qint16(index)}); }
QByteArray remove(int index) { return record(0x01F0, {qint16(index)}); }

QByteArray rectangle(int left, int top, int right, int bottom)
{
    return record(0x041B, {qint16(bottom), qint16(right), qint16(top), qint16(left)});
}

QByteArray ellipse(int left, int top, int right, int bottom)
{
    return record(0x0418, {qint16(bottom), qint16(right), qint16(top), qint16(left)});
}

QByteArray polygon(std::initializer_list<QPoint> points) { return pointsRecord(0x0324, points); }
QByteArray polyline(std::initializer_list<QPoint> points) { return pointsRecord(0x0325, points); }
QByteArray moveTo(int x, int y) { return record(0x0214, {qint16(y), qint16(x)}); }
QByteArray lineTo(int x, int y) { return record(0x0213, {qint16(y), qint16(x)}); }

QByteArray textOut(int x, int y, const QByteArray &text)
{
    QByteArray params;
    put16(params, quint16(text.size()));
    params.append(text);
    // The pad keeps y and x on a word boundary; the count above still gives the unpadded text.
    // "abc" takes 2 + 3 + 1 bytes before y.
    if (params.size() % 2)
        params.append('\0');
    put16(params, quint16(y));
    put16(params, quint16(x));
    return record(0x0521, {}, params);
}

QByteArray stretchDib(const QRect &target, const QByteArray &packed, QSize source)
{
    // The first two words are the raster operation 0x00CC0020 (plain copy), low half first. The
    // zeros are the colour usage and the source's y and x.
    return record(0x0F43,
                  {qint16(0x0020), qint16(0x00CC), 0, qint16(source.height()), qint16(source.width()), 0, 0,
                   qint16(target.height()), qint16(target.width()), qint16(target.y()), qint16(target.x())},
                  packed);
}

QByteArray filled(QColor c, const File &file)
{
    // The brush is made first and so has index 0, the pen index 1. Giving the pen the same colour
    // keeps the outline from showing against the fill.
    return metafile(window(0, 0, 2000, 1000) + solidBrush(c) + select(0) + pen(c) + select(1)
                        + rectangle(0, 0, 2000, 1000),
                    file);
}

} // namespace sketra::test::wmf
