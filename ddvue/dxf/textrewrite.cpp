// SPDX-License-Identifier: MIT
#include "textrewrite.h"

#include <algorithm>
#include <cmath>

namespace ddvue::dxf {

namespace {

using GroupIterator = std::vector<Group>::iterator;

// Where an attribute's own groups end: at the embedded paragraph of a
// multi-line attribute (101), whose codes mean other things, or at the
// first subclass marker after its own. The DWG converter ends each
// attribute of a drawing of release 2018 or later with a part of its own
// ("AcDbXrecord"), whose 70 is no flag of the attribute. A text's own
// groups run to its end.
GroupIterator endOfOwn(std::vector<Group> &entity, bool attribute)
{
    bool ownSeen = false;
    for (auto g = entity.begin(); g != entity.end(); ++g) {
        if (g->code == 101)
            return g;
        if (!attribute || g->code != 100)
            continue;
        const QByteArray marker = g->value.trimmed();
        const bool own = marker == "AcDbAttribute" || marker == "AcDbAttributeDefinition";
        if (ownSeen && !own)
            return g;
        ownSeen = ownSeen || own;
    }
    return entity.end();
}

} // namespace

Rewrite rewriteText(std::vector<Group> entity, const DrawingTables &tables, bool inBlock, Aim aim)
{
    const QByteArray type = entity.front().value.trimmed();
    const bool attribute = type != "TEXT";
    // A block's attribute definitions are templates: inserts show their
    // attributes instead, as GDAL does.
    if (type == "ATTDEF" && inBlock)
        return same(std::move(entity));
    std::optional<double> oblique;
    QByteArray style = "STANDARD", content, tag;
    TextGroups groups;
    int attributeFlags = 0;
    double extrusion[3] = {0, 0, 1};
    const GroupIterator own = endOfOwn(entity, attribute);
    // Release 2018 and later end an attribute's own part with its type (71),
    // a 72 of no known meaning and its alignment point again: there the
    // text's groups hold where the text's own part gave them.
    bool attributePart = false, horizontal = false, second = false;
    for (auto it = entity.begin(); it != own; ++it) {
        const Group &g = *it;
        if (g.code == 100) {
            const QByteArray marker = g.value.trimmed();
            attributePart = attributePart || marker == "AcDbAttribute" || marker == "AcDbAttributeDefinition";
        }
        if (attributePart && (g.code == 71 || (g.code == 72 && horizontal) || ((g.code == 11 || g.code == 21) && second)))
            continue;
        horizontal = horizontal || g.code == 72;
        second = second || g.code == 11;
        switch (g.code) {
        case 1: content = g.value; break;
        case 2: tag = g.value; break;
        case 7: style = g.value.trimmed().toUpper(); break;
        case 10: groups.first.setX(number(g.value)); break;
        case 20: groups.first.setY(number(g.value)); break;
        case 30: groups.elevation = number(g.value); break;
        case 11: groups.second.setX(number(g.value)); break;
        case 21: groups.second.setY(number(g.value)); groups.hasSecond = true; break;
        case 40: groups.height = number(g.value); break;
        case 41: groups.widthFactor = number(g.value); break;
        case 50: groups.rotation = number(g.value); break;
        case 51: oblique = number(g.value); break;
        case 70: attributeFlags = integer(g.value); break;
        case 71: groups.flags = integer(g.value); break;
        case 72: groups.horizontal = integer(g.value); break;
        // An attribute's 73 is its field length; its justification is 74.
        case 73: if (!attribute) groups.vertical = integer(g.value); break;
        case 74: if (attribute) groups.vertical = integer(g.value); break;
        case 210: case 220: case 230: extrusion[g.code / 10 - 21] = number(g.value); break;
        default: break;
        }
    }
    if (!oblique) {
        const auto found = tables.styles.find(style);
        if (found != tables.styles.end())
            oblique = found->second.oblique;
    }
    groups.tilted = extrusion[0] != 0 || extrusion[1] != 0 || extrusion[2] < 0;
    groups.face = tables.faceOf(style);
    // An attribute definition standing alone shows its tag, as CAD programs
    // show it.
    const bool loneDefinition = type == "ATTDEF";
    // A text in a block goes as its frame too: any insert of the block may
    // mirror it.
    if (!loneDefinition && !needsFrame(groups) && !inBlock) {
        const bool slanted = oblique && *oblique != 0 && std::abs(*oblique) < 85;
        // GDAL would take the last part's 70 for the attribute's flags.
        const bool lastPart = own != entity.end() && own->code == 100;
        if (lastPart)
            entity.erase(own, std::find_if(own, entity.end(), [](const Group &g) { return g.code == 101 || g.code >= 1000; }));
        if (!slanted && groups.face == TextFace{})
            return lastPart ? replaced(std::move(entity)) : same(std::move(entity));
        Note note;
        note.oblique = slanted ? *oblique : 0;
        note.face = groups.face;
        return noted(std::move(entity), std::move(note));
    }
    if (attribute && (attributeFlags & 1))
        return replaced(); // invisible
    if (aim == Aim::Judge)
        return replaced();
    groups.text = plainTextOf(tables.decode(loneDefinition ? tag : content));
    if (oblique && std::abs(*oblique) < 85)
        groups.oblique = *oblique;
    const std::optional<TextFrame> placed = frameOf(groups);
    if (!placed)
        return replaced();
    const TextFrame &frame = *placed;
    std::vector<Group> polyline{{0, "LWPOLYLINE"}};
    for (const Group &g : entity)
        if (isCommonGroup(g.code))
            polyline.push_back(g);
    const auto putNumber = [&](int code, double v) { polyline.push_back({code, QByteArray::number(v, 'g', 17)}); };
    polyline.push_back({100, "AcDbEntity"});
    polyline.push_back({100, "AcDbPolyline"});
    polyline.push_back({90, "3"});
    polyline.push_back({70, "0"});
    putNumber(38, groups.elevation);
    for (const QPointF &p : {frame.origin, frame.xAxis, frame.yAxis}) {
        putNumber(10, p.x());
        putNumber(20, p.y());
    }
    if (groups.tilted)
        for (int k = 0; k < 3; ++k)
            putNumber(210 + 10 * k, extrusion[k]);
    Note note;
    note.text = frame.note;
    Rewrite out = replaced(std::move(polyline), std::move(note));
    out.afterInsert = type == "ATTRIB";
    return out;
}

} // namespace ddvue::dxf
