// SPDX-License-Identifier: MIT
#pragma once
// The second reading of our pass over a DXF file, where the scan found that
// GDAL needs a copy: it writes the copy, group by group, with what the scan
// learnt of the whole file (its tables, its malformed records, which light
// polylines have widths). Each entity the pass looks into goes to GDAL as
// its rewrite gives it (entityrewrite.h), named by its note; the rest go
// as they are, but for:
// - binary groups, written as ASCII;
// - a record that holds a malformed group, left out;
// - an empty HEADER section before a first section that GDAL would not take
//   a DXF file to start with, and an empty ENTITIES section where the file
//   has none;
// - the bands of a light polyline's widths, after it;
// - an entity inside a block that takes its colour from a layer of its own,
//   with that colour (blockcolour.h);
// - an insert's attribute that names no space of its own, with its
//   insert's (attributespace.h);
// - for a drawing converted from DWG, every layer's colour made positive:
//   the converter writes every layer as off, so that state says nothing;
//   frozen layers stay frozen.

#include "attributespace.h"
#include "blockcolour.h"
#include "dxfgroups.h"
#include "dxfsubstitutes.h"
#include "entityrewrite.h"
#include "mtextrewrite.h"
#include "prepassscan.h"
#include "recordtracker.h"

#include <QString>

#include <vector>

namespace ddvue::dxf {

class Copy {
public:
    // The notes of the entities written go to `notes`, each named by its
    // index there.
    Copy(const ScanFindings &scan, bool convertedDwg, GroupWriter &writer, std::vector<Note> &notes)
        : m_scan(scan), m_dwg(convertedDwg), m_writer(writer), m_notes(notes)
    {
    }

    // False when the file is refused (error() says why).
    bool run(GroupReader &reader);
    const QString &error() const { return m_error; }

private:
    bool group(int code, const QByteArray &value);
    void passedOver();
    void startRecord(const QByteArray &type);
    void take(int code, const QByteArray &value);
    void endRecord();
    Rewrite rewrite();
    void write(Rewrite rewrite);
    void put(int code, const QByteArray &value)
    {
        if (!m_dropping)
            m_writer.write(code, value);
    }
    void putHeld();
    void putEmptyEntities();
    void endFile();

    const ScanFindings &m_scan;
    bool m_dwg;
    GroupWriter &m_writer;
    std::vector<Note> &m_notes;
    QString m_error;
    RecordTracker m_tracker;
    BlockEntityColour m_colour{m_scan.tables};
    LinkedColumns m_linked;
    AttributeSpace m_space;
    BlockNames m_defined;        // the blocks so far
    std::size_t m_nextMalformed = 0;
    std::size_t m_polylines = 0; // LWPOLYLINEs so far
    bool m_entitiesDue = !m_scan.entitiesSection; // an empty ENTITIES section is yet to be written
    // Frames of an insert's attributes, written after its SEQEND.
    std::vector<Group> m_held;

    // The record being read.
    Kind m_kind = Kind::Other;
    std::vector<Group> m_entity; // of a kind looked into
    bool m_dropping = false;     // left out
    bool m_inBlock = false;      // an entity inside a block
    bool m_block = false;        // a BLOCK
    bool m_layer = false;        // a LAYER table entry
    bool m_insertLike = false;   // what draws a block (an insert, a table, a dimension)
    bool m_lwpolyline = false;
    QByteArray m_insertName;     // the block it inserts
    PolylineBands m_bands;
};

} // namespace ddvue::dxf
