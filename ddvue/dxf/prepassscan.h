// SPDX-License-Identifier: MIT
#pragma once
// The first reading of our pass over a DXF file: it refuses what is no DXF,
// fills the drawing's tables, counts the entities (and what every insert
// expands to), finds the records that hold a malformed group and the
// entities that are left out, and tells whether GDAL needs a copy of the
// file, and what the copy must know from the start.

#include "attributespace.h"
#include "blockcolour.h"
#include "drawingtables.h"
#include "dxfexpansion.h"
#include "dxfgroups.h"
#include "dxfsubstitutes.h"
#include "entityrewrite.h"
#include "mtextrewrite.h"
#include "recordtracker.h"

#include <QString>

#include <utility>
#include <vector>

namespace ddvue::dxf {

// GDAL takes a file for DXF only when its first section is one of these.
bool gdalTakesAsFirstSection(const QByteArray &name);

struct ScanFindings {
    DrawingTables tables;
    bool needsCopy = false;          // GDAL cannot read the file as it is
    std::vector<qint64> malformed;   // records holding a malformed group, by number (RecordTracker)
    std::vector<bool> widePolylines; // each LWPOLYLINE of the entities in turn: has widths
    bool entitiesSection = false;    // the file has an ENTITIES section
    qint64 entities = 0;             // entities seen, blocks included
    qint64 setAside = 0;             // entities left out
    qint64 expanded = 0;             // entities with every insert expanded (dxfexpansion.h), at most `most` + 1
};

class Scan {
public:
    // Expansions past `most` are not counted on.
    explicit Scan(qint64 most) : m_most(most) {}

    // False when the file is refused (error() says why).
    bool run(GroupReader &reader);
    const QString &error() const { return m_error; }
    ScanFindings &findings() { return m_found; }

private:
    bool group(int code, const QByteArray &value);
    void passedOver();
    void startRecord(const QByteArray &type);
    void take(int code, const QByteArray &value);
    void endRecord();
    void judge();
    Rewrite blockReference();

    qint64 m_most;
    QString m_error;
    ScanFindings m_found;
    RecordTracker m_tracker;
    TableReader m_tableReader{m_found.tables};
    BlockEntityColour m_colour{m_found.tables};
    Expansion m_expansion;
    LinkedColumns m_linked; // asked nothing by a verdict
    AttributeSpace m_space;

    // The record being read.
    Kind m_kind = Kind::Other;
    std::vector<Group> m_entity; // of a kind looked into
    bool m_inBlock = false;      // an entity inside a block
    bool m_block = false;        // a BLOCK
    bool m_insertLike = false;   // an INSERT, or what draws a block as one
    bool m_lwpolyline = false;
    QByteArray m_insertName;     // the block it inserts
    qint64 m_columns = 1, m_rows = 1;
    PolylineBands m_bands;

    // Tables and dimensions whose blocks had not been met yet: each block
    // and whether a table refers to it.
    std::vector<std::pair<QByteArray, bool>> m_awaited;
};

} // namespace ddvue::dxf
