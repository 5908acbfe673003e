// SPDX-License-Identifier: MIT
#pragma once
// The proxy graphics that a CAD program stores with an entity of an add-on
// it does not know (ACAD_PROXY_ENTITY, groups 92 or 160 and 310): a list of
// drawing commands, each "size (4 bytes), type (4 bytes), data", after a
// head of 8 bytes (total size, command count), all little endian, points
// as three doubles. Read into shapes in the drawing's coordinates, with the
// colour each was drawn in; a command that is cut short or unknown is
// passed over, and nothing is read past the bytes given.

#include <QByteArray>
#include <QPointF>

#include <optional>
#include <vector>

namespace ddvue::dxf {

struct ProxyShape {
    enum class Kind { Polyline, Circle, Arc, Text };
    Kind kind = Kind::Polyline;
    std::vector<QPointF> points; // polylines
    bool closed = false;
    bool filled = false;         // a closed polyline drawn filled
    QPointF centre;              // circles and arcs; a text's start
    double radius = 0;
    double start = 0, sweep = 0; // arcs: degrees, counter-clockwise
    QByteArray text;             // texts: UTF-8 when `unicode`, else the drawing's code page
    bool unicode = false;
    double height = 0, angle = 0, widthFactor = 1;
    std::optional<int> colour;   // a colour number (0 by block, 256 by layer)
    std::optional<quint32> trueColour; // 0xRRGGBB
};

std::vector<ProxyShape> proxyShapes(const QByteArray &graphics);

} // namespace ddvue::dxf
