// SPDX-License-Identifier: MIT
#include "prepasscopy.h"

#include "dimensionrewrite.h"
#include "hatchrewrite.h"
#include "proxyrewrite.h"
#include "splinerewrite.h"
#include "textrewrite.h"
#include "unboundedrewrite.h"

#include <algorithm>

namespace ddvue::dxf {

bool Copy::run(GroupReader &reader)
{
    while (reader.next()) {
        if (reader.passedOver())
            passedOver();
        if (!group(reader.code(), reader.value()))
            break;
    }
    if (!reader.fault().isEmpty()) {
        m_error = reader.fault();
        return false;
    }
    m_error = m_tracker.verdict();
    if (!m_error.isEmpty())
        return false;
    // A file that stops right after a whole section.
    if (!m_tracker.ended())
        endFile();
    return true;
}

bool Copy::group(int code, const QByteArray &value)
{
    switch (m_tracker.take(code, value)) {
    case RecordTracker::Step::Nothing:
        return true;
    case RecordTracker::Step::Refused:
        return false;
    case RecordTracker::Step::SectionStart:
        if (m_tracker.firstSection() && !gdalTakesAsFirstSection(value)) {
            put(0, "SECTION");
            put(2, "HEADER");
            put(0, "ENDSEC");
        }
        // A file without entities gets an empty ENTITIES section where the
        // entities would stand: after the blocks, before the objects.
        if (value != "HEADER" && value != "CLASSES" && value != "TABLES" && value != "BLOCKS")
            putEmptyEntities();
        put(0, "SECTION");
        put(2, value);
        return true;
    case RecordTracker::Step::RecordStart:
        endRecord();
        // Held frames go out once the insert's attributes and SEQEND are
        // past.
        if (value != "ATTRIB" && value != "SEQEND")
            putHeld();
        startRecord(value);
        return true;
    case RecordTracker::Step::RecordGoesOn:
        m_colour.start();
        m_entity.push_back({code, value});
        return true;
    case RecordTracker::Step::Group:
        if (m_inBlock && m_colour.putAt(code, value, [this](int c, const QByteArray &v) { take(c, v); }))
            return true;
        take(code, value);
        return true;
    case RecordTracker::Step::SectionEnd:
        // Held frames go out when the section (or block) ends without the
        // insert's SEQEND.
        endRecord();
        putHeld();
        put(0, "ENDSEC");
        return true;
    case RecordTracker::Step::FileEnd:
        endRecord();
        putHeld();
        if (m_tracker.endedInSection())
            put(0, "ENDSEC");
        endFile();
        return false;
    }
    return true;
}

void Copy::putEmptyEntities()
{
    if (!m_entitiesDue)
        return;
    m_entitiesDue = false;
    put(0, "SECTION");
    put(2, "ENTITIES");
    put(0, "ENDSEC");
}

void Copy::endFile()
{
    putEmptyEntities();
    put(0, "EOF");
}

// A malformed group: the reader went on to the next group 0. What was
// written of the record stays (the scan had it left out from its start).
void Copy::passedOver()
{
    if (m_tracker.passedOver() != RecordTracker::Cost::Record)
        return;
    m_dropping = true;
    m_entity.clear();
    m_kind = Kind::Other;
    m_insertName.clear();
}

void Copy::startRecord(const QByteArray &type)
{
    m_colour.start();
    const Section section = m_tracker.section();
    m_layer = section == Section::Tables && type == "LAYER";
    if (m_tracker.inEntities()) {
        m_space.startRecord(type);
        const bool blockEdge = type == "BLOCK" || type == "ENDBLK";
        m_inBlock = section == Section::Blocks && !blockEdge;
        m_block = section == Section::Blocks && type == "BLOCK";
        m_insertLike = type == "INSERT" || type == "DIMENSION" || type == "ACAD_TABLE";
        m_kind = kindOf(type);
        if (type == "LWPOLYLINE") {
            // The polylines the scan found wide keep their vertices.
            const std::size_t k = m_polylines++;
            m_lwpolyline = true;
            m_bands.start(k < m_scan.widePolylines.size() && m_scan.widePolylines[k]);
        }
    }
    // A record that holds a malformed group is left out from its start.
    const std::vector<qint64> &malformed = m_scan.malformed;
    while (m_nextMalformed < malformed.size() && malformed[m_nextMalformed] < m_tracker.records())
        ++m_nextMalformed;
    if (m_nextMalformed < malformed.size() && malformed[m_nextMalformed] == m_tracker.records()) {
        ++m_nextMalformed;
        m_dropping = true;
        m_kind = Kind::Other;
    }
    if (m_kind == Kind::Other)
        put(0, type);
    else
        m_entity.push_back({0, type});
}

void Copy::take(int code, const QByteArray &value)
{
    m_space.take(code, value);
    if (m_insertLike && code == 2 && m_insertName.isEmpty())
        m_insertName = value;
    if (m_kind != Kind::Other) {
        m_entity.push_back({code, value});
        return;
    }
    if (m_lwpolyline)
        m_bands.take(code, value);
    if (m_block && code == 2)
        m_defined.insert(blockKey(value));
    if (m_layer && code == 62 && m_dwg && value.trimmed().startsWith('-')) {
        put(code, value.trimmed().mid(1));
        return;
    }
    put(code, value);
}

void Copy::endRecord()
{
    if (m_lwpolyline) {
        // After the polyline, the bands of its widths.
        for (const Group &g : m_bands.bands())
            put(g.code, g.value);
    }
    if (m_kind != Kind::Other)
        write(rewrite());
    m_kind = Kind::Other;
    m_entity.clear();
    m_dropping = m_inBlock = m_block = m_layer = m_insertLike = m_lwpolyline = false;
    m_insertName.clear();
}

Rewrite Copy::rewrite()
{
    std::vector<Group> entity = std::move(m_entity);
    const DrawingTables &tables = m_scan.tables;
    const bool inBlocks = m_tracker.section() == Section::Blocks;
    switch (m_kind) {
    case Kind::MText: return rewriteMText(std::move(entity), tables, m_linked, Aim::Write);
    case Kind::Text:
        m_space.settle(entity);
        return rewriteText(std::move(entity), tables, inBlocks, Aim::Write);
    case Kind::Spline: return rewriteSpline(std::move(entity), Aim::Write);
    case Kind::Hatch: return rewriteHatch(std::move(entity));
    case Kind::Unbounded: return rewriteUnbounded(std::move(entity), Aim::Write);
    case Kind::Proxy: return rewriteProxy(std::move(entity), tables, Aim::Write);
    case Kind::Polyline: return substitutedBy(polylineSubstitute(entity), entity);
    case Kind::Mesh: return substitutedBy(meshSubstitute(entity), entity);
    case Kind::Wipeout: return substitutedBy(wipeoutSubstitute(entity), entity);
    case Kind::Frame: return substitutedBy(frameSubstitute(entity), entity);
    // A table is drawn as its block; a dimension inside a block as its
    // block where that comes later in the file, and one without a block
    // from its points.
    case Kind::Table: return substitutedBy(tableSubstitute(entity, tables.blocks), entity);
    case Kind::Dimension: return rewriteDimension(std::move(entity), tables, m_defined, inBlocks, m_linked);
    case Kind::Other: break;
    }
    return same(std::move(entity));
}

void Copy::write(Rewrite rewrite)
{
    if (rewrite.outcome == Rewrite::Outcome::LeftOut)
        return;
    std::vector<Group> &groups = rewrite.groups;
    if (rewrite.note && !groups.empty()) {
        // The note's name in place of the last entity's own linetype, else
        // after its layer (or its type, the first group).
        const QByteArray name = noteName(m_notes.size());
        m_notes.push_back(std::move(*rewrite.note));
        const auto last = std::find_if(groups.rbegin(), groups.rend(), [](const Group &g) { return g.code == 0; });
        const auto from = last == groups.rend() ? groups.begin() : std::prev(last.base());
        const auto coded = [](int code) { return [code](const Group &g) { return g.code == code; }; };
        const auto linetype = std::find_if(from, groups.end(), coded(6));
        if (linetype != groups.end()) {
            linetype->value = name;
        } else {
            const auto layer = std::find_if(from, groups.end(), coded(8));
            groups.insert(layer == groups.end() ? from + 1 : layer + 1, Group{6, name});
        }
    }
    if (rewrite.afterInsert) {
        m_held.insert(m_held.end(), std::make_move_iterator(groups.begin()), std::make_move_iterator(groups.end()));
        return;
    }
    for (const Group &g : groups)
        put(g.code, g.value);
}

void Copy::putHeld()
{
    for (const Group &g : m_held)
        put(g.code, g.value);
    m_held.clear();
}

} // namespace ddvue::dxf
