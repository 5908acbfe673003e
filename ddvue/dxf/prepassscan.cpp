// SPDX-License-Identifier: MIT
#include "prepassscan.h"

#include "dimensionrewrite.h"
#include "hatchrewrite.h"
#include "proxyrewrite.h"
#include "splinerewrite.h"
#include "textrewrite.h"
#include "unboundedrewrite.h"

#include <algorithm>

namespace ddvue::dxf {

bool gdalTakesAsFirstSection(const QByteArray &name)
{
    return name == "HEADER" || name == "TABLES" || name == "ENTITIES";
}

bool Scan::run(GroupReader &reader)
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
    // A file may stop right after a whole section; but a block library ends
    // with EOF, and one that stops before any entities was cut short.
    if (m_error.isEmpty() && !m_tracker.ended() && !m_tracker.sawEntities())
        m_error = QStringLiteral("the file ends before its entities");
    if (!m_error.isEmpty())
        return false;
    // The blocks that tables and dimensions wait for: a table whose block
    // the file lacks is left out, a dimension drawn from its points.
    for (const auto &[block, table] : m_awaited) {
        if (m_found.tables.blocks.contains(block) || !table)
            m_found.needsCopy = true;
        else
            ++m_found.setAside;
    }
    // GDAL wants an ENTITIES section, which a block library has none of.
    m_found.entitiesSection = m_tracker.sawEntities();
    m_found.needsCopy = m_found.needsCopy || !m_found.entitiesSection;
    m_found.expanded = m_expansion.total(m_most);
    return true;
}

bool Scan::group(int code, const QByteArray &value)
{
    switch (m_tracker.take(code, value)) {
    case RecordTracker::Step::Nothing:
        return true;
    case RecordTracker::Step::Refused:
        return false;
    case RecordTracker::Step::SectionStart:
        // A file that starts with its blocks gets an empty header.
        if (m_tracker.firstSection() && !gdalTakesAsFirstSection(value))
            m_found.needsCopy = true;
        m_tableReader.startRecord(m_tracker.section(), {});
        return true;
    case RecordTracker::Step::RecordStart:
        endRecord();
        startRecord(value);
        return true;
    case RecordTracker::Step::RecordGoesOn:
        // A POLYLINE's vertices and its SEQEND: entities of their own.
        m_colour.start();
        m_entity.push_back({code, value});
        ++m_found.entities;
        m_expansion.entity();
        return true;
    case RecordTracker::Step::Group:
        if (m_inBlock) {
            // The copy writes the entity's layer colour here.
            const bool instead = m_colour.putAt(code, value, [this](int c, const QByteArray &v) {
                m_found.needsCopy = true;
                take(c, v);
            });
            if (instead)
                return true;
        }
        take(code, value);
        return true;
    case RecordTracker::Step::SectionEnd:
        endRecord();
        // A block left without its ENDBLK ends with its section.
        m_expansion.endBlock();
        m_tableReader.endSection();
        return true;
    case RecordTracker::Step::FileEnd:
        endRecord();
        return false;
    }
    return true;
}

// A malformed group: the reader went on to the next group 0.
void Scan::passedOver()
{
    m_found.needsCopy = true;
    switch (m_tracker.passedOver()) {
    case RecordTracker::Cost::Nothing:
        return;
    case RecordTracker::Cost::UnseenEntity:
        ++m_found.setAside;
        return;
    case RecordTracker::Cost::Record:
        m_found.malformed.push_back(m_tracker.records());
        if (m_tracker.inEntities())
            ++m_found.setAside;
        m_entity.clear();
        m_kind = Kind::Other;
        m_insertName.clear();
        return;
    }
}

void Scan::startRecord(const QByteArray &type)
{
    m_tableReader.startRecord(m_tracker.section(), type);
    m_colour.start();
    if (!m_tracker.inEntities())
        return;
    m_space.startRecord(type);
    const bool blockEdge = type == "BLOCK" || type == "ENDBLK";
    const bool inBlocks = m_tracker.section() == Section::Blocks;
    m_inBlock = inBlocks && !blockEdge;
    m_block = inBlocks && type == "BLOCK";
    if (!blockEdge)
        ++m_found.entities;
    m_kind = kindOf(type);
    if (m_kind != Kind::Other)
        m_entity.push_back({0, type});
    if (type == "LWPOLYLINE") {
        // The scan only asks whether there are widths.
        m_lwpolyline = true;
        m_bands.start(false);
    }
    if (type == "ENDBLK") {
        m_expansion.endBlock();
    } else if (type == "INSERT" || type == "DIMENSION" || type == "ACAD_TABLE") {
        m_insertLike = true;
        m_columns = m_rows = 1;
    } else if (type != "BLOCK") {
        m_expansion.entity();
    }
}

void Scan::take(int code, const QByteArray &value)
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
        m_expansion.startBlock(value);
    // An insert's array: its column and row counts.
    if (m_insertLike && (code == 70 || code == 71))
        (code == 70 ? m_columns : m_rows) = std::max(1, integer(value));
    m_tableReader.take(code, value);
}

void Scan::endRecord()
{
    if (m_insertLike && !m_insertName.isEmpty())
        m_expansion.insert(m_insertName, m_columns * m_rows);
    if (m_lwpolyline) {
        m_found.widePolylines.push_back(m_bands.wide());
        m_found.needsCopy = m_found.needsCopy || m_bands.wide();
    }
    if (m_kind != Kind::Other)
        judge();
    m_kind = Kind::Other;
    m_entity.clear();
    m_inBlock = m_block = m_insertLike = m_lwpolyline = false;
    m_insertName.clear();
}

void Scan::judge()
{
    std::vector<Group> entity = std::move(m_entity);
    const DrawingTables &tables = m_found.tables;
    Rewrite verdict;
    switch (m_kind) {
    case Kind::MText: verdict = rewriteMText(std::move(entity), tables, m_linked, Aim::Judge); break;
    case Kind::Text:
        // The copy gives an attribute its insert's space.
        if (m_space.settle(entity))
            m_found.needsCopy = true;
        verdict = rewriteText(std::move(entity), tables, m_tracker.section() == Section::Blocks, Aim::Judge);
        break;
    case Kind::Spline: verdict = rewriteSpline(std::move(entity), Aim::Judge); break;
    case Kind::Hatch: verdict = rewriteHatch(std::move(entity)); break;
    case Kind::Unbounded: verdict = rewriteUnbounded(std::move(entity), Aim::Judge); break;
    case Kind::Proxy: verdict = rewriteProxy(std::move(entity), tables, Aim::Judge); break;
    case Kind::Polyline: verdict = substitutedBy(polylineSubstitute(entity), entity); break;
    case Kind::Mesh: verdict = substitutedBy(meshSubstitute(entity), entity); break;
    case Kind::Wipeout: verdict = substitutedBy(wipeoutSubstitute(entity), entity); break;
    case Kind::Frame: verdict = substitutedBy(frameSubstitute(entity), entity); break;
    case Kind::Table: case Kind::Dimension: verdict = blockReference(); break;
    case Kind::Other: return;
    }
    if (verdict.outcome != Rewrite::Outcome::Same)
        m_found.needsCopy = true;
    if (verdict.outcome == Rewrite::Outcome::LeftOut)
        ++m_found.setAside;
}

// A table, drawn as its block, and a dimension, whose own block may come
// later in the file: the scan learns only at the end of the file whether
// the block is there. A dimension that names no block is drawn from its
// points.
Rewrite Scan::blockReference()
{
    const bool table = m_kind == Kind::Table;
    const QByteArray key = blockKey(m_insertName);
    if (key.isEmpty())
        return table ? leftOut() : replaced();
    if (table || !m_found.tables.blocks.contains(key))
        m_awaited.emplace_back(key, table);
    return table ? replaced() : same({});
}

} // namespace ddvue::dxf
