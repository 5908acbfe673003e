#pragma once
// Our own pass over a DXF file before GDAL reads its geometry.
//
// It reads the group stream once (ASCII or binary, piece by piece) and
// refuses a file that breaks off or is no DXF; it notes what GDAL's reader
// drops (text obliquing, hatch patterns) by entity handle; and where GDAL
// cannot read the file as it is, it writes a copy that GDAL can (in GDAL's
// memory files), with:
// - binary groups written as ASCII;
// - MTEXT content as plain lines, wrapped at the entity's width (GDAL
//   keeps neither the width nor the codes it does not know);
// - SPLINEs that carry only fit points (as the DWG converter writes them)
//   as polylines through those points; splines without any usable points
//   left out and counted;
// - for a drawing converted from DWG, every layer's colour made positive:
//   the converter writes every layer as off, so that state says nothing;
//   frozen layers stay frozen.

#include "ddvue/document/drawing.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <unordered_map>
#include <vector>

namespace ddvue::dxf {


struct TextLook {
    double oblique = 0; // degrees, slanted to the right
};

struct PrePass {
    PrePass() = default;
    PrePass(PrePass &&other) noexcept;
    PrePass &operator=(PrePass &&other) noexcept;
    PrePass(const PrePass &) = delete;
    PrePass &operator=(const PrePass &) = delete;
    ~PrePass();

    QString error;          // the file is refused when not empty
    QByteArray gdalName;    // what GDAL is to read: the file or our copy
    bool utf8 = false;      // texts are UTF-8 (release 2007 and later)
    qint64 setAside = 0;    // entities left out by the pass
    qint64 entities = 0;    // entities seen, blocks included
    std::unordered_map<QByteArray, TextLook> texts;                    // by handle
    std::unordered_map<QByteArray, std::vector<HatchLine>> patterns; // by handle

private:
    friend PrePass prePass(const QByteArray &, bool);
    QByteArray m_copy; // our memory file, removed with the pass
};

PrePass prePass(const QByteArray &gdalName, bool convertedDwg);

} // namespace ddvue::dxf
