// SPDX-License-Identifier: MIT
#include "entityrewrite.h"

#include <algorithm>
#include <iterator>

namespace ddvue::dxf {

Rewrite substitutedBy(Substitute substitute, std::vector<Group> &entity)
{
    switch (substitute.outcome) {
    case Substitute::Outcome::Same:
        return same(std::move(entity));
    case Substitute::Outcome::LeftOut:
        return leftOut();
    case Substitute::Outcome::Replaced:
        break;
    }
    if (!substitute.ground)
        return replaced(std::move(substitute.groups));
    Note note;
    note.ground = true;
    return replaced(std::move(substitute.groups), std::move(note));
}

Kind kindOf(const QByteArray &type)
{
    if (type == "MTEXT")
        return Kind::MText;
    if (type == "TEXT" || type == "ATTRIB" || type == "ATTDEF")
        return Kind::Text;
    if (type == "SPLINE")
        return Kind::Spline;
    if (type == "HATCH")
        return Kind::Hatch;
    if (type == "XLINE" || type == "RAY")
        return Kind::Unbounded;
    if (type == "ACAD_PROXY_ENTITY")
        return Kind::Proxy;
    if (type == "POLYLINE")
        return Kind::Polyline;
    if (type == "MESH")
        return Kind::Mesh;
    if (type == "WIPEOUT")
        return Kind::Wipeout;
    if (type == "ACAD_TABLE")
        return Kind::Table;
    if (type == "DIMENSION")
        return Kind::Dimension;
    // What GDAL draws from the entity's own groups, what belongs to the
    // records around entities, and pictures and views that a CAD program
    // shows in their frames, whose graphics are but a stand-in for them.
    static const QByteArray drawn[] = {"POINT", "LINE", "CIRCLE", "ARC", "ELLIPSE", "HELIX", "LWPOLYLINE",
                                       "MLINE", "3DFACE", "SOLID", "TRACE", "INSERT", "LEADER", "MLEADER",
                                       "MULTILEADER", "BLOCK", "ENDBLK", "VERTEX", "SEQEND", "IMAGE",
                                       "PDFUNDERLAY", "DWFUNDERLAY", "DGNUNDERLAY", "OLEFRAME", "OLE2FRAME",
                                       "VIEWPORT"};
    if (std::find(std::begin(drawn), std::end(drawn), type) != std::end(drawn))
        return Kind::Other;
    return Kind::Proxy;
}

} // namespace ddvue::dxf
