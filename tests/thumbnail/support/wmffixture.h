// SPDX-License-Identifier: MIT
#pragma once
// Windows metafiles made record by record: the placeable header, the
// metafile header and the records the player draws.

#include <QByteArray>
#include <QColor>
#include <QRect>

#include <initializer_list>
#include <optional>

namespace sketra::test::wmf {

// One record: size in words, function, the 16-bit parameters, then `tail`
// (padded to whole words).
QByteArray record(quint16 function, std::initializer_list<qint16> params, const QByteArray &tail = {});

// A colour as two parameter words.
std::pair<qint16, qint16> colour(QColor c);

struct File {
    std::optional<QRect> bounds = QRect(0, 0, 2000, 1000); // left, top, width, height; none: no placeable header
    quint16 objects = 8;
    quint16 type = 2;
    std::optional<quint32> claimedWords; // overrides the metafile's size
};

// The metafile: placeable header, metafile header, the records, an end record.
QByteArray metafile(const QByteArray &records, const File &file = {});

// The usual records.
QByteArray window(int x, int y, int width, int height); // origin and extent
QByteArray solidBrush(QColor c);                        // made in the next free entry
QByteArray nullBrush();
QByteArray pen(QColor c, int width = 0, int style = 0);
QByteArray select(int index);
QByteArray remove(int index);
QByteArray rectangle(int left, int top, int right, int bottom);
QByteArray ellipse(int left, int top, int right, int bottom);
QByteArray polygon(std::initializer_list<QPoint> points);
QByteArray polyline(std::initializer_list<QPoint> points);
QByteArray moveTo(int x, int y);
QByteArray lineTo(int x, int y);
QByteArray textOut(int x, int y, const QByteArray &text);
// A packed bitmap stretched over the rectangle.
QByteArray stretchDib(const QRect &target, const QByteArray &packed, QSize source);

// A metafile of 2000 × 1000 units whose whole window is a rectangle of the colour.
QByteArray filled(QColor c, const File &file = {});

} // namespace sketra::test::wmf
