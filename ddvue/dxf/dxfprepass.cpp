// SPDX-License-Identifier: MIT
#include "dxfprepass.h"

#include "dxfexpansion.h"
#include "dxfgroups.h"
#include "dxfsubstitutes.h"
#include "fitcurve.h"
#include "proxygraphics.h"

#include "platform/codepage/codepage.h"

#include <QAtomicInteger>
#include <QtMath>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace ddvue::dxf {

PrePass::PrePass(PrePass &&other) noexcept { *this = std::move(other); }

PrePass &PrePass::operator=(PrePass &&other) noexcept
{
    if (this != &other) {
        if (!m_copy.isEmpty())
            VSIUnlink(m_copy.constData());
        error = std::move(other.error);
        gdalName = std::move(other.gdalName);
        utf8 = other.utf8;
        setAside = other.setAside;
        entities = other.entities;
        expanded = other.expanded;
        notes = std::move(other.notes);
        m_copy = std::move(other.m_copy);
        other.m_copy.clear();
    }
    return *this;
}

PrePass::~PrePass()
{
    if (!m_copy.isEmpty())
        VSIUnlink(m_copy.constData());
}

namespace {

// "<…>" cannot be the name of a drawing's own linetype: CAD programs refuse
// '<' and '>' in names.
constexpr char notePrefix[] = "<ddvue ";

QByteArray noteName(std::size_t index) { return notePrefix + QByteArray::number(qulonglong(index)) + '>'; }

} // namespace

const Note *PrePass::noteOf(const char *linetype) const
{
    if (!linetype || std::strncmp(linetype, notePrefix, sizeof notePrefix - 1) != 0)
        return nullptr;
    const QByteArray rest(linetype + sizeof notePrefix - 1);
    if (!rest.endsWith('>'))
        return nullptr;
    bool ok = false;
    const qulonglong index = rest.chopped(1).toULongLong(&ok);
    return ok && index < notes.size() ? &notes[index] : nullptr;
}

namespace {

enum class Section { None, Header, Tables, Blocks, Entities, Other };

// Entities the pass looks into; all others go through as they are.
enum class Kind { Other, Text, MText, Spline, Hatch, Unbounded, Proxy, Polyline, Mesh, Wipeout, Table, Dimension };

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
    return Kind::Other;
}

struct StyleLook {
    double oblique = 0;
    QByteArray fontFile, bigFont; // groups 3 and 4
};

// A paragraph's background fill.
struct Background {
    QPointF at;                       // the paragraph's insertion point
    double elevation = 0;
    int colour = 7;                   // colour index
    std::optional<qint32> trueColour; // 0xRRGGBB, before the index
    double margin = 0;                // beyond the columns, drawing units
    bool frame = false;               // a line around each column's fill
};

// A layer's colour as an entity names it (62, and 420 for a true colour).
struct LayerColour {
    QByteArray index, trueColour;
};

class Pass {
public:
    // `malformed`: the records holding a malformed group, by their number
    // in the file; the pass without a writer finds them, the one with a
    // writer leaves them out.
    Pass(PrePass &out, bool convertedDwg, GroupWriter *writer, std::vector<qint64> &malformed)
        : m_out(out), m_dwg(convertedDwg), m_writer(writer), m_malformed(malformed)
    {
    }

    // False when the file is refused (m_out.error says why).
    bool run(GroupReader &reader);
    // The file must be copied for GDAL.
    bool needsCopy() const { return m_needsCopy; }
    const Expansion &expansion() const { return m_expansion; }
    // The blocks the drawing defines: found by the scan, known to the copy
    // from its start.
    // What the copy learns from the scan: the blocks the drawing defines,
    // and which light polylines have widths.
    void learnFrom(const Pass &scan)
    {
        m_blocks = scan.m_defined;
        m_widePolylines = scan.m_widePolylines;
    }

private:
    void group(int code, const QByteArray &value);
    void handle(int code, const QByteArray &value);
    void putLayerColour();
    void put(int code, const QByteArray &value)
    {
        if (m_writer && !m_dropping)
            m_writer->write(code, value);
    }
    void passOver();
    void startSection(const QByteArray &name);
    void startRecord(const QByteArray &type);
    void endEntity();
    void mtext();
    void spline();
    void text();
    void hatch();
    void unbounded();
    void proxy();
    void putBackground(const Background &background, const MTextLayout &layout, double turn);
    void substituted(Substitute substitute);
    void blockReference(const QByteArray &block);
    // Writes the entity's groups with `note` as its linetype.
    void putNoted(Note note);
    // Gives the entity's groups `note` as their linetype; false where
    // nothing is to be written (the pass that only looks).
    bool noted(Note note);
    void flushHeld();
    QString decode(const QByteArray &bytes) const;
    // Releases 2007 to 2013 keep an MTEXT's columns in its extension data,
    // and each column after the first as an MTEXT of its own: true for
    // such a later column.
    bool xdataColumns(MTextFrame &frame);
    // How the style of that name draws CJK characters.
    CjkCell cjkOf(const QByteArray &style) const;
    QByteArray encode(const QString &text) const;

    PrePass &m_out;
    bool m_dwg;
    GroupWriter *m_writer;
    std::vector<qint64> &m_malformed;
    std::size_t m_nextMalformed = 0;
    qint64 m_records = 0;    // group 0s read so far
    int m_sections = 0;
    bool m_dropping = false; // the record being read is left out
    bool m_needsCopy = false;
    bool m_inSection = false;
    bool m_awaitingName = false;
    bool m_ended = false;
    Section m_section = Section::None;
    QByteArray m_record;     // the table record or entity being read
    QByteArray m_variable;   // the header variable being read
    QByteArray m_codepage;
    Kind m_kind = Kind::Other;
    std::vector<Group> m_groups; // the groups of an entity looked into
    QByteArray m_styleName;
    StyleLook m_style;
    std::unordered_map<QByteArray, StyleLook> m_styles;
    Expansion m_expansion;
    QByteArray m_insertName; // the block the insert being read inserts
    // Frames of an insert's attributes, written after its SEQEND: GDAL
    // takes nothing but attributes between an insert and its SEQEND.
    std::vector<Group> m_held;
    qint64 m_columns = 1, m_rows = 1;
    // MTEXT columns of releases 2007 to 2013 that are entities of their own,
    // by handle: the width of the columns they belong to.
    std::unordered_map<QByteArray, double> m_linkedColumns;
    BlockNames m_blocks;  // every block of the drawing (the copy's)
    BlockNames m_defined; // the blocks so far
    // Tables and dimensions whose blocks the scan had not met yet: each
    // block and whether a table refers to it.
    std::vector<std::pair<QByteArray, bool>> m_awaited;
    QByteArray m_layerName;
    LayerColour m_layer;
    std::unordered_map<QByteArray, LayerColour> m_layerColours;
    const LayerColour *m_ownColour = nullptr; // for the entity being read
    PolylineBands m_bands; // of the LWPOLYLINE being read
    std::vector<bool> m_widePolylines; // each LWPOLYLINE in turn: has widths
    std::size_t m_polylines = 0;       // LWPOLYLINEs so far
};

bool Pass::run(GroupReader &reader)
{
    while (reader.next()) {
        if (reader.passedOver())
            passOver();
        group(reader.code(), reader.value());
        if (m_ended)
            break;
    }
    if (!reader.fault().isEmpty()) {
        m_out.error = reader.fault();
        return false;
    }
    // A file ends with EOF; one that stops right after a whole section
    // lost nothing it had begun.
    if (!m_ended && m_inSection) {
        m_out.error = QStringLiteral("the file ends inside a section");
        return false;
    }
    if (!m_ended && m_section == Section::None) {
        m_out.error = QStringLiteral("no DXF sections in the file");
        return false;
    }
    if (!m_ended)
        put(0, "EOF");
    for (const auto &[block, table] : m_awaited) {
        if (m_defined.contains(block))
            m_needsCopy = true;
        else if (table)
            ++m_out.setAside;
    }
    return true;
}

// GDAL gives an entity inside a block the colour of the insert's layer
// where the entity says "by layer"; CAD programs give it its own layer's,
// unless that is layer 0. Such an entity goes to GDAL with its layer's
// colour written out.
void Pass::group(int code, const QByteArray &value)
{
    if (code == 0) {
        ++m_records;
        m_ownColour = nullptr;
    } else if (m_inSection && m_section == Section::Blocks && m_record != "BLOCK" && m_record != "ENDBLK") {
        if (code == 8) {
            const QByteArray layer = value.trimmed().toUpper();
            const auto found = m_layerColours.find(layer);
            m_ownColour = layer != "0" && found != m_layerColours.end() ? &found->second : nullptr;
        } else if (m_ownColour && (code == 62 || code == 420)) {
            const bool byLayer = code == 62 && integer(value) == 256;
            if (byLayer) {
                putLayerColour();
                return;
            }
            m_ownColour = nullptr;
        } else if (m_ownColour) {
            // The groups every entity starts with; after them, an entity
            // that named no colour of its own is by layer.
            static const std::unordered_set<int> opening{5, 102, 330, 360, 67, 410, 8, 6, 347, 430, 440, 370, 48, 60, 390, 284};
            if (!opening.contains(code) && !(code == 100 && value.trimmed() == "AcDbEntity"))
                putLayerColour();
        }
    }
    handle(code, value);
}

void Pass::putLayerColour()
{
    const LayerColour colour = *m_ownColour;
    m_ownColour = nullptr;
    m_needsCopy = true;
    handle(62, colour.index);
    if (!colour.trueColour.isEmpty())
        handle(420, colour.trueColour);
}

void Pass::handle(int code, const QByteArray &value)
{
    if (!m_inSection) {
        if (m_awaitingName) {
            m_awaitingName = false;
            if (code != 2) {
                m_out.error = QStringLiteral("a section without its name");
                m_ended = true;
                return;
            }
            startSection(value);
            return;
        }
        if (code == 0 && value == "SECTION") {
            m_awaitingName = true;
        } else if (code == 0 && value == "EOF") {
            put(code, value);
            m_ended = true;
        } else if (code == 999) {
            // a comment
        } else {
            m_out.error = QStringLiteral("a group outside any section");
            m_ended = true;
        }
        return;
    }
    if (code == 0) {
        // A POLYLINE goes on through its vertices to its SEQEND.
        if (m_kind == Kind::Polyline && m_record == "POLYLINE" && (value == "VERTEX" || value == "SEQEND")) {
            m_groups.push_back({code, value});
            ++m_out.entities;
            m_expansion.entity();
            if (value == "SEQEND")
                m_record = value;
            return;
        }
        endEntity();
        m_dropping = false;
        // Held frames go out once the insert's attributes and SEQEND are
        // past, or its section or block ends without them.
        if (value != "ATTRIB" && value != "SEQEND")
            flushHeld();
        if (value == "ENDSEC") {
            // A block left without its ENDBLK ends with its section.
            m_expansion.endBlock();
            m_inSection = false;
            put(code, value);
            return;
        }
        if (value == "EOF") {
            // A writer that left out the last ENDSEC.
            m_inSection = false;
            put(0, "ENDSEC");
            put(code, value);
            m_ended = true;
            return;
        }
        startRecord(value);
        if (m_writer && m_nextMalformed < m_malformed.size() && m_malformed[m_nextMalformed] == m_records) {
            ++m_nextMalformed;
            m_dropping = true;
            m_kind = Kind::Other;
        }
        if (m_kind == Kind::Other)
            put(code, value);
        else
            m_groups.push_back({code, value});
        return;
    }
    if ((m_record == "INSERT" || m_record == "DIMENSION" || m_record == "ACAD_TABLE") && code == 2
        && m_insertName.isEmpty())
        m_insertName = value;
    if (m_kind != Kind::Other) {
        m_groups.push_back({code, value});
        return;
    }
    if (m_record == "LWPOLYLINE")
        m_bands.take(code, value);
    if (m_section == Section::Blocks && m_record == "BLOCK" && code == 2) {
        m_expansion.startBlock(value);
        m_defined.insert(blockKey(value));
    }
    // An insert's array: its column and row counts.
    if (m_record == "INSERT" && (code == 70 || code == 71))
        (code == 70 ? m_columns : m_rows) = std::max(1, integer(value));
    switch (m_section) {
    case Section::Header:
        if (code == 9)
            m_variable = value;
        else if (m_variable == "$ACADVER" && code == 1)
            m_out.utf8 = value.trimmed() >= "AC1021";
        else if (m_variable == "$DWGCODEPAGE" && code == 3)
            m_codepage = value.trimmed().toUpper();
        break;
    case Section::Tables:
        if (m_record == "LAYER") {
            if (code == 2)
                m_layerName = value.trimmed().toUpper();
            else if (code == 62)
                m_layer.index = QByteArray::number(std::abs(integer(value)));
            else if (code == 420)
                m_layer.trueColour = value.trimmed();
        }
        if (m_record == "LAYER" && code == 62 && m_dwg && value.trimmed().startsWith('-')) {
            put(code, value.trimmed().mid(1));
            return;
        }
        if (m_record == "STYLE") {
            if (code == 2)
                m_styleName = value.trimmed().toUpper();
            else if (code == 50)
                m_style.oblique = number(value);
            else if (code == 3)
                m_style.fontFile = value;
            else if (code == 4)
                m_style.bigFont = value;
        }
        break;
    default:
        break;
    }
    put(code, value);
}

// GDAL takes a file for DXF only when its first section is HEADER, TABLES
// or ENTITIES; a file that starts with its blocks gets an empty header.
void Pass::startSection(const QByteArray &name)
{
    if (m_sections++ == 0 && name != "HEADER" && name != "TABLES" && name != "ENTITIES") {
        m_needsCopy = true;
        put(0, "SECTION");
        put(2, "HEADER");
        put(0, "ENDSEC");
    }
    m_inSection = true;
    m_section = name == "HEADER"     ? Section::Header
                : name == "TABLES"   ? Section::Tables
                : name == "BLOCKS"   ? Section::Blocks
                : name == "ENTITIES" ? Section::Entities
                                     : Section::Other;
    m_record.clear();
    put(0, "SECTION");
    put(2, name);
}

// A malformed group: the reader went on to the next group 0. An entity or
// table record is left out whole (an entity counted as left out); what
// gives the file its structure (sections, blocks, tables) keeps the groups
// read before.
void Pass::passOver()
{
    m_needsCopy = true;
    const bool ofEntities = m_inSection && (m_section == Section::Entities || m_section == Section::Blocks);
    if (m_inSection && m_record.isEmpty()) {
        // Right after a section's name: the group 0 that went wrong was an
        // entity's own, and the rest of that entity went with it.
        if (ofEntities && !m_writer)
            ++m_out.setAside;
        return;
    }
    static const QByteArray structure[] = {"BLOCK", "ENDBLK", "TABLE", "ENDTAB", "SEQEND"};
    if (!m_inSection || std::find(std::begin(structure), std::end(structure), m_record) != std::end(structure))
        return;
    if (!m_writer) {
        m_malformed.push_back(m_records);
        if (ofEntities)
            ++m_out.setAside;
    }
    m_dropping = true;
    m_groups.clear();
    m_kind = Kind::Other;
    m_insertName.clear();
}

void Pass::startRecord(const QByteArray &type)
{
    if (m_record == "STYLE" && !m_styleName.isEmpty())
        m_styles[m_styleName] = m_style;
    m_styleName.clear();
    m_style = {};
    if (m_record == "LAYER" && !m_layerName.isEmpty() && !m_layer.index.isEmpty())
        m_layerColours[m_layerName] = m_layer;
    m_layerName.clear();
    m_layer = {};
    m_record = type;
    m_kind = Kind::Other;
    if (m_section == Section::Entities || m_section == Section::Blocks) {
        if (type != "BLOCK" && type != "ENDBLK")
            ++m_out.entities;
        m_kind = kindOf(type);
        if (type == "LWPOLYLINE") {
            // The scan only asks whether there are widths; the copy keeps
            // the vertices of the polylines that have them.
            const std::size_t k = m_polylines++;
            m_bands.start(m_writer && k < m_widePolylines.size() && m_widePolylines[k]);
        }
        if (type == "ENDBLK")
            m_expansion.endBlock();
        else if (type == "INSERT" || type == "DIMENSION" || type == "ACAD_TABLE") {
            m_insertName.clear();
            m_columns = m_rows = 1;
        } else if (type != "BLOCK")
            m_expansion.entity();
    }
}

void Pass::endEntity()
{
    if (m_record == "STYLE" && !m_styleName.isEmpty())
        m_styles[m_styleName] = m_style;
    const QByteArray block = m_insertName;
    if ((m_record == "INSERT" || m_record == "DIMENSION" || m_record == "ACAD_TABLE") && !m_insertName.isEmpty()) {
        m_expansion.insert(m_insertName, m_columns * m_rows);
        m_insertName.clear();
    }
    if (m_record == "LWPOLYLINE") {
        if (!m_writer)
            m_widePolylines.push_back(m_bands.wide());
        m_needsCopy = m_needsCopy || m_bands.wide();
        // After the polyline, the bands of its widths.
        for (const Group &g : m_bands.bands())
            put(g.code, g.value);
    }
    if (m_kind == Kind::Other) {
        m_groups.clear();
        return;
    }
    switch (m_kind) {
    case Kind::MText: mtext(); break;
    case Kind::Spline: spline(); break;
    case Kind::Text: text(); break;
    case Kind::Hatch: hatch(); break;
    case Kind::Unbounded: unbounded(); break;
    case Kind::Proxy: proxy(); break;
    case Kind::Polyline: substituted(polylineSubstitute(m_groups)); break;
    case Kind::Mesh: substituted(meshSubstitute(m_groups)); break;
    case Kind::Wipeout: substituted(wipeoutSubstitute(m_groups)); break;
    case Kind::Table: case Kind::Dimension: blockReference(block); break;
    case Kind::Other: break;
    }
    m_groups.clear();
    m_kind = Kind::Other;
}

void Pass::putNoted(Note note)
{
    if (!noted(std::move(note)))
        return;
    for (const Group &g : m_groups)
        put(g.code, g.value);
}

void Pass::flushHeld()
{
    for (const Group &g : m_held)
        put(g.code, g.value);
    m_held.clear();
}

bool Pass::noted(Note note)
{
    m_needsCopy = true;
    if (!m_writer)
        return false;
    const QByteArray name = noteName(m_out.notes.size());
    m_out.notes.push_back(std::move(note));
    // In place of the entity's own linetype, else after its layer (or its
    // type, the first group).
    const auto coded = [](int code) { return [code](const Group &g) { return g.code == code; }; };
    const auto linetype = std::find_if(m_groups.begin(), m_groups.end(), coded(6));
    if (linetype != m_groups.end()) {
        linetype->value = name;
    } else {
        const auto layer = std::find_if(m_groups.begin(), m_groups.end(), coded(8));
        m_groups.insert(layer == m_groups.end() ? m_groups.begin() + 1 : layer + 1, Group{6, name});
    }
    return true;
}

QString Pass::decode(const QByteArray &bytes) const
{
    if (m_out.utf8)
        return QString::fromUtf8(bytes);
    if (m_codepage == "ANSI_936")
        return codepage::fromAnsi(bytes);
    return QString::fromLatin1(bytes);
}

CjkCell Pass::cjkOf(const QByteArray &style) const
{
    const auto found = m_styles.find(style.trimmed().toUpper());
    if (found == m_styles.end())
        return CjkCell::Font;
    return cjkCellOf(decode(found->second.fontFile), decode(found->second.bigFont));
}

// Characters the drawing's code page cannot hold are written as \U+XXXX,
// which GDAL reads back.
QByteArray Pass::encode(const QString &text) const
{
    if (m_out.utf8)
        return text.toUtf8();
    const bool gbk = m_codepage == "ANSI_936";
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += char(u);
        } else if (!gbk && u < 0x100) {
            out += char(u);
        } else if (gbk && !QChar::isSurrogate(u) && codepage::ansiCode(u) != 0) {
            out += codepage::toAnsi(QStringView(&c, 1));
        } else {
            out += "\\U+" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

// The columns an MTEXT's embedded part describes: 71 their kind (1
// static, 2 dynamic), 72 how many, 44 their width, 45 the gutter, 41 the
// height of each, 46 the heights of dynamic columns of their own heights.
// `definedHeight` (the entity's own 46) holds where it is given, as does
// the entity's own width (`width`, set when it is 0).
MTextColumns columnsOf(std::vector<Group>::const_iterator from, std::vector<Group>::const_iterator to,
                       double definedHeight, double &width)
{
    MTextColumns columns;
    if (from == to)
        return columns;
    double columnWidth = 0, height = 0;
    for (auto g = from; g != to; ++g) {
        switch (g->code) {
        case 71: {
            const int kind = integer(g->value);
            columns.kind = kind == 1 ? MTextColumns::Kind::Static : kind == 2 ? MTextColumns::Kind::Dynamic
                                                                              : MTextColumns::Kind::None;
            break;
        }
        case 72: columns.count = std::clamp(integer(g->value), 0, 1000); break;
        case 44: columnWidth = number(g->value); break;
        case 45: columns.gutter = std::max(0.0, number(g->value)); break;
        case 41: height = number(g->value); break;
        case 46:
            if (columns.heights.size() < 1000)
                columns.heights.push_back(std::max(0.0, number(g->value)));
            break;
        default: break;
        }
    }
    columns.height = definedHeight > 0 ? definedHeight : height;
    if (!(width > 0) && columnWidth > 0)
        width = columnWidth;
    return columns;
}

// The extension data names its parts ("ACAD_MTEXT_COLUMN_INFO_BEGIN" …),
// each a run of 1070 keys followed by their values: 75 the kind, 76 the
// count, 48 the width, 49 the gutter, 50 the count of heights that follow;
// 47 the count of column entities, whose handles follow; 46 the height.
bool Pass::xdataColumns(MTextFrame &frame)
{
    QByteArray handle, part;
    MTextColumns columns;
    double width = 0, definedHeight = 0;
    int key = -1;       // the key whose value comes next
    int heightsLeft = 0; // heights still to come
    for (const Group &g : m_groups) {
        if (g.code == 5 && handle.isEmpty())
            handle = g.value.trimmed().toUpper();
        if (g.code < 1000)
            continue;
        if (g.code == 1000) {
            part = g.value.trimmed();
            key = -1;
            heightsLeft = 0;
            continue;
        }
        if (part == "ACAD_MTEXT_COLUMNS_BEGIN" && g.code == 1005) {
            if (m_linkedColumns.size() < 100000)
                m_linkedColumns[g.value.trimmed().toUpper()] = -1; // its width once known
            continue;
        }
        if (heightsLeft > 0 && g.code == 1040) {
            if (columns.heights.size() < 1000)
                columns.heights.push_back(std::max(0.0, number(g.value)));
            --heightsLeft;
            continue;
        }
        if (key < 0) {
            if (g.code == 1070)
                key = integer(g.value);
            continue;
        }
        switch (key) {
        case 75: {
            const int kind = integer(g.value);
            columns.kind = kind == 1 ? MTextColumns::Kind::Static : kind == 2 ? MTextColumns::Kind::Dynamic
                                                                              : MTextColumns::Kind::None;
            break;
        }
        case 76: columns.count = std::clamp(integer(g.value), 0, 1000); break;
        case 48: width = number(g.value); break;
        case 49: columns.gutter = std::max(0.0, number(g.value)); break;
        case 46: definedHeight = number(g.value); break;
        case 50: heightsLeft = std::clamp(integer(g.value), 0, 1000); break;
        default: break;
        }
        key = -1;
    }
    if (columns.kind != MTextColumns::Kind::None) {
        columns.height = definedHeight;
        if (width > 0)
            frame.width = width;
        frame.columns = std::move(columns);
        for (auto &[linked, w] : m_linkedColumns)
            if (w < 0)
                w = frame.width;
        return false;
    }
    // A column of another entity: as wide as its columns.
    const auto linked = m_linkedColumns.find(handle);
    if (linked == m_linkedColumns.end())
        return false;
    if (linked->second > 0)
        frame.width = linked->second;
    return true;
}

// Splits encoded MTEXT into values of at most 250 bytes, never inside a
// character or a code.
std::vector<QByteArray> chunks(const QByteArray &bytes, bool utf8)
{
    constexpr qsizetype most = 250;
    std::vector<QByteArray> out;
    qsizetype start = 0;
    while (bytes.size() - start > most) {
        qsizetype cut = start;
        // Walk whole characters (and two-byte codes) up to the limit.
        qsizetype i = start;
        while (i < bytes.size()) {
            qsizetype step = 1;
            const quint8 b = quint8(bytes[i]);
            if (b == '\\')
                step = 2;
            else if (utf8 && b >= 0xC0)
                step = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            else if (!utf8 && b >= 0x81)
                step = 2;
            if (i + step - start > most)
                break;
            i += step;
            cut = i;
        }
        if (cut == start)
            cut = start + most;
        out.push_back(bytes.mid(start, cut - start));
        start = cut;
    }
    out.push_back(bytes.mid(start));
    return out;
}

// A paragraph's own angle (from its direction where it has one) and
// whether its extrusion points away, from its own groups (those before an
// embedded object's).
void orient(Note &note, const std::vector<Group> &groups)
{
    double angle = 0, dx = 0, dy = 0;
    bool direction = false;
    for (const Group &g : groups) {
        if (g.code == 101)
            break;
        switch (g.code) {
        case 50: angle = number(g.value); break;
        case 11: dx = number(g.value); direction = true; break;
        case 21: dy = number(g.value); direction = true; break;
        case 230: note.flipped = number(g.value) < 0; break;
        default: break;
        }
    }
    note.turn = direction && (dx != 0 || dy != 0) ? qRadiansToDegrees(std::atan2(dy, dx)) : angle;
}

// A paragraph's background fill (groups 90, 63, 421, 45), from its own
// groups; nothing where it has none, or fills with the view's ground, which
// hides nothing here that the view does not show as ground already.
std::optional<Background> backgroundOf(std::vector<Group>::const_iterator begin, std::vector<Group>::const_iterator end)
{
    int flags = 0;
    std::optional<int> colour;
    Background b;
    double scale = 1.5, height = 0;
    for (auto g = begin; g != end; ++g) {
        switch (g->code) {
        case 10: b.at.setX(number(g->value)); break;
        case 20: b.at.setY(number(g->value)); break;
        case 30: b.elevation = number(g->value); break;
        case 40: height = number(g->value); break;
        case 45: scale = number(g->value); break;
        case 63: colour = integer(g->value); break;
        case 90: flags = integer(g->value); break;
        case 421: b.trueColour = integer(g->value) & 0xFFFFFF; break;
        default: break;
        }
    }
    b.frame = flags & 16;
    if (!(flags & 1) || (flags & 3) == 3 || (!colour && !b.trueColour))
        return std::nullopt;
    b.colour = colour && *colour >= 1 && *colour <= 255 ? *colour : 7;
    // The fill reaches past the columns by a share of the text's height: a
    // scale of 1 fits them exactly.
    if (std::isfinite(scale) && std::isfinite(height) && scale > 1 && scale <= 5 && height > 0)
        b.margin = height * (scale - 1);
    if (!std::isfinite(b.at.x()) || !std::isfinite(b.at.y()) || !std::isfinite(b.elevation))
        return std::nullopt;
    return b;
}

void Pass::mtext()
{
    QByteArray content, last, style = "STANDARD";
    MTextFrame frame;
    // Release 2018 and later write an "Embedded Object" after the entity's
    // own groups (from group 101 on), whose codes say other things; the
    // entity's own values hold, the embedded part gives the columns.
    const auto embedded = std::find_if(m_groups.begin(), m_groups.end(), [](const Group &g) { return g.code == 101; });
    double definedHeight = 0;
    for (auto g = m_groups.begin(); g != embedded; ++g) {
        if (g->code == 3)
            content += g->value;
        else if (g->code == 1)
            last = g->value;
        else if (g->code == 41)
            frame.width = number(g->value);
        else if (g->code == 40)
            frame.height = number(g->value);
        else if (g->code == 46)
            definedHeight = number(g->value);
        else if (g->code == 71)
            frame.attachment = integer(g->value);
        else if (g->code == 44)
            frame.lineSpacing = number(g->value);
        else if (g->code == 7)
            style = g->value;
    }
    content += last;
    frame.cjk = cjkOf(style);
    const std::optional<Background> background = backgroundOf(m_groups.begin(), embedded);
    // Its extension data (1000 and up) follows the embedded part.
    const auto extension = std::find_if(embedded, m_groups.end(), [](const Group &g) { return g.code >= 1000; });
    frame.columns = columnsOf(embedded, extension, definedHeight, frame.width);
    m_groups.erase(embedded, extension);
    // A later column's fill is its first column's, which covers them all.
    const bool laterColumn = frame.columns.kind == MTextColumns::Kind::None && xdataColumns(frame);
    m_needsCopy = true;
    if (!m_writer)
        return;
    Note note;
    note.mtext = layoutMText(decode(content), frame);
    orient(note, m_groups);
    // GDAL's own label gets the lines as plain text.
    QStringList escaped;
    for (QString line : note.mtext->lines)
        escaped << line.replace(u'\\', QStringLiteral("\\\\"));
    const std::vector<QByteArray> pieces = chunks(encode(escaped.join(QStringLiteral("\\P"))), m_out.utf8);
    std::vector<Group> groups;
    bool written = false;
    for (Group &g : m_groups) {
        if (g.code == 1 || g.code == 3) {
            if (!written) {
                for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
                    groups.push_back({3, pieces[i]});
                groups.push_back({1, pieces.back()});
                written = true;
            }
            continue;
        }
        groups.push_back(std::move(g));
    }
    if (!written)
        groups.push_back({1, pieces.back()});
    m_groups = std::move(groups);
    if (background && !note.flipped && !laterColumn)
        putBackground(*background, *note.mtext, note.turn);
    putNoted(std::move(note));
}

// The fill behind each column of a paragraph, as a SOLID of the fill's
// colour on the paragraph's layer, written before the paragraph so that its
// text stands on it. GDAL carries it through the blocks the paragraph is in.
void Pass::putBackground(const Background &background, const MTextLayout &layout, double turn)
{
    const double a = qDegreesToRadians(turn);
    const double c = std::cos(a), s = std::sin(a);
    const QPointF at = background.at;
    const auto place = [&](double x, double y) { return at + QPointF(x * c - y * s, x * s + y * c); };
    const double margin = background.margin;
    for (const QRectF &box : layout.columns) {
        const QRectF fill = box.adjusted(-margin, -margin, margin, margin);
        put(0, "SOLID");
        for (const Group &g : m_groups)
            if (g.code == 8 || g.code == 67 || g.code == 410)
                put(g.code, g.value);
        put(100, "AcDbEntity");
        if (background.trueColour)
            put(420, QByteArray::number(*background.trueColour));
        put(62, QByteArray::number(background.colour));
        put(100, "AcDbTrace");
        // A SOLID's third and fourth corners are drawn the other way round.
        const QPointF corners[] = {place(fill.left(), fill.bottom()), place(fill.right(), fill.bottom()),
                                   place(fill.left(), fill.top()), place(fill.right(), fill.top())};
        for (int k = 0; k < 4; ++k) {
            put(10 + k, QByteArray::number(corners[k].x(), 'g', 17));
            put(20 + k, QByteArray::number(corners[k].y(), 'g', 17));
            put(30 + k, QByteArray::number(background.elevation, 'g', 17));
        }
        if (!background.frame)
            continue;
        // The text frame, in the paragraph's own colour, over the fill.
        put(0, "LWPOLYLINE");
        for (const Group &g : m_groups)
            if (g.code == 8 || g.code == 62 || g.code == 67 || g.code == 410 || g.code == 420)
                put(g.code, g.value);
        put(100, "AcDbEntity");
        put(100, "AcDbPolyline");
        put(90, "4");
        put(70, "1");
        put(38, QByteArray::number(background.elevation, 'g', 17));
        for (const int k : {0, 1, 3, 2}) {
            put(10, QByteArray::number(corners[k].x(), 'g', 17));
            put(20, QByteArray::number(corners[k].y(), 'g', 17));
        }
    }
}

void Pass::spline()
{
    std::vector<QPointF> fit;
    int knots = 0, controls = 0, flags = 0;
    for (const Group &g : m_groups) {
        switch (g.code) {
        case 40: ++knots; break;
        case 10: ++controls; break;
        case 11: fit.emplace_back(number(g.value), 0); break;
        case 21: if (!fit.empty()) fit.back().setY(number(g.value)); break;
        case 70: flags = integer(g.value); break;
        default: break;
        }
    }
    if (knots > 0 && controls > 0) {
        for (const Group &g : m_groups)
            put(g.code, g.value);
        return;
    }
    m_needsCopy = true;
    if (fit.size() < 2) {
        // Nothing to draw it by: left out, and said so.
        if (!m_writer)
            ++m_out.setAside;
        return;
    }
    if (!m_writer)
        return;
    const bool closed = flags & 1;
    const std::vector<QPointF> points = curveThrough(fit, closed);
    put(0, "LWPOLYLINE");
    for (const Group &g : m_groups)
        if (isCommonGroup(g.code))
            put(g.code, g.value);
    put(100, "AcDbEntity");
    put(100, "AcDbPolyline");
    put(90, QByteArray::number(qsizetype(points.size())));
    put(70, closed ? "1" : "0");
    for (const QPointF &p : points) {
        put(10, QByteArray::number(p.x(), 'g', 17));
        put(20, QByteArray::number(p.y(), 'g', 17));
    }
}

void Pass::text()
{
    const QByteArray type = m_groups.front().value.trimmed();
    const bool attribute = type != "TEXT";
    // A block's attribute definitions are templates: inserts show their
    // attributes instead, as GDAL does.
    if (type == "ATTDEF" && m_section == Section::Blocks) {
        for (const Group &g : m_groups)
            put(g.code, g.value);
        return;
    }
    std::optional<double> oblique;
    QByteArray style = "STANDARD", content, tag;
    TextGroups groups;
    int attributeFlags = 0;
    double extrusion[3] = {0, 0, 1};
    for (const Group &g : m_groups) {
        // A multi-line attribute's embedded paragraph repeats the codes
        // with other meanings; the attribute's own come first.
        if (g.code == 101)
            break;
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
        const auto found = m_styles.find(style);
        if (found != m_styles.end())
            oblique = found->second.oblique;
    }
    groups.tilted = extrusion[0] != 0 || extrusion[1] != 0 || extrusion[2] < 0;
    groups.cjk = cjkOf(style);
    // An attribute definition standing alone shows its tag, as CAD programs
    // show it.
    const bool loneDefinition = type == "ATTDEF";
    // A text in a block goes as its frame too: any insert of the block may
    // mirror it.
    if (!loneDefinition && !needsFrame(groups) && m_section != Section::Blocks) {
        const bool slanted = oblique && *oblique != 0 && std::abs(*oblique) < 85;
        if (slanted || groups.cjk != CjkCell::Font) {
            Note note;
            note.oblique = slanted ? *oblique : 0;
            note.cjk = groups.cjk;
            putNoted(std::move(note));
            return;
        }
        for (const Group &g : m_groups)
            put(g.code, g.value);
        return;
    }
    m_needsCopy = true;
    if (attribute && (attributeFlags & 1))
        return; // invisible
    if (!m_writer)
        return;
    groups.text = plainTextOf(decode(loneDefinition ? tag : content));
    if (oblique && std::abs(*oblique) < 85)
        groups.oblique = *oblique;
    const std::optional<TextFrame> placed = frameOf(groups);
    if (!placed)
        return;
    const TextFrame &frame = *placed;
    std::vector<Group> polyline{{0, "LWPOLYLINE"}};
    for (const Group &g : m_groups)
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
    m_groups = std::move(polyline);
    Note note;
    note.text = frame.note;
    if (!noted(std::move(note)))
        return;
    if (type == "ATTRIB") {
        m_held.insert(m_held.end(), m_groups.begin(), m_groups.end());
        return;
    }
    for (const Group &g : m_groups)
        put(g.code, g.value);
}

void Pass::hatch()
{
    bool solid = false, seenFlag = false, inPattern = false;
    std::vector<HatchLine> lines;
    for (const Group &g : m_groups) {
        if (g.code == 70 && !seenFlag) {
            solid = integer(g.value) == 1;
            seenFlag = true;
        } else if (g.code == 78) {
            inPattern = true;
        } else if (g.code == 47 || g.code == 98) {
            inPattern = false;
        } else if (inPattern) {
            switch (g.code) {
            case 53: lines.emplace_back().angle = number(g.value); break;
            case 43: if (!lines.empty()) lines.back().base.setX(number(g.value)); break;
            case 44: if (!lines.empty()) lines.back().base.setY(number(g.value)); break;
            case 45: if (!lines.empty()) lines.back().offset.setX(number(g.value)); break;
            case 46: if (!lines.empty()) lines.back().offset.setY(number(g.value)); break;
            case 49: if (!lines.empty() && lines.back().dashes.size() < 64) lines.back().dashes.push_back(number(g.value)); break;
            default: break;
            }
        }
    }
    if (!solid && !lines.empty() && lines.size() <= 64) {
        Note note;
        note.hatch = std::move(lines);
        putNoted(std::move(note));
        return;
    }
    for (const Group &g : m_groups)
        put(g.code, g.value);
}

// GDAL leaves construction lines and rays out: they go to it as lines from
// their base point one unit along, marked by their own subclass, which GDAL
// hands back with each feature.
void Pass::unbounded()
{
    const bool ray = m_groups.front().value.trimmed() == "RAY";
    const QByteArray marker = ray ? "AcDbRay" : "AcDbXline";
    double base[3] = {0, 0, 0}, along[3] = {0, 0, 0};
    for (const Group &g : m_groups) {
        if (g.code == 10 || g.code == 20 || g.code == 30)
            base[g.code / 10 - 1] = number(g.value);
        else if (g.code == 11 || g.code == 21 || g.code == 31)
            along[g.code / 10 - 1] = number(g.value);
    }
    const double length = std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
    m_needsCopy = true;
    if (!(length > 0) || !std::isfinite(length)) {
        // No direction to draw it in: left out, and said so.
        if (!m_writer)
            ++m_out.setAside;
        return;
    }
    if (!m_writer)
        return;
    put(0, "LINE");
    bool marked = false;
    for (std::size_t i = 1; i < m_groups.size(); ++i) {
        const Group &g = m_groups[i];
        if (g.code % 10 == 0 && g.code >= 10 && g.code <= 31)
            continue;
        if (g.code % 10 == 1 && g.code >= 11 && g.code <= 31)
            continue;
        marked = marked || (g.code == 100 && g.value.trimmed() == marker);
        put(g.code, g.value);
    }
    if (!marked)
        put(100, marker);
    put(100, "AcDbLine");
    for (int k = 0; k < 3; ++k)
        put(10 + 10 * k, QByteArray::number(base[k], 'g', 17));
    for (int k = 0; k < 3; ++k)
        put(11 + 10 * k, QByteArray::number(base[k] + along[k] / length, 'g', 17));
}

// GDAL knows nothing of proxy entities: the graphics a proxy carries go to
// it as the lines, arcs, fills and texts they draw, each with the proxy's
// layer and with the colour the graphics give it (the proxy's own where
// they say "by block"). A proxy without graphics is left out and counted.
void Pass::proxy()
{
    QByteArray hex;
    bool graphics = false, found = false;
    for (const Group &g : m_groups) {
        if (!found && (g.code == 92 || g.code == 160)) {
            graphics = found = true;
        } else if (graphics && g.code == 310) {
            hex += g.value.trimmed();
        } else {
            graphics = false;
        }
    }
    m_needsCopy = true;
    const std::vector<ProxyShape> shapes = proxyShapes(QByteArray::fromHex(hex));
    if (shapes.empty()) {
        if (!m_writer)
            ++m_out.setAside;
        return;
    }
    if (!m_writer)
        return;
    const auto number = [](double v) { return QByteArray::number(v, 'g', 17); };
    for (const ProxyShape &shape : shapes) {
        const auto start = [&](const char *type, const char *subclass) {
            put(0, type);
            for (const Group &g : m_groups)
                if (isCommonGroup(g.code) && g.code != 5 && g.code != 330
                    && !((g.code == 62 || g.code == 420) && (shape.trueColour || (shape.colour && *shape.colour != 0))))
                    put(g.code, g.value);
            if (shape.trueColour)
                put(420, QByteArray::number(*shape.trueColour));
            else if (shape.colour && *shape.colour != 0)
                put(62, QByteArray::number(*shape.colour));
            put(100, "AcDbEntity");
            put(100, subclass);
        };
        switch (shape.kind) {
        case ProxyShape::Kind::Polyline:
            if (shape.filled) {
                start("HATCH", "AcDbHatch");
                for (const auto &[code, value] : {std::pair{10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"},
                                                  {230, "1"}, {2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"},
                                                  {92, "3"}, {72, "0"}, {73, "1"}})
                    put(code, value);
                put(93, QByteArray::number(qsizetype(shape.points.size())));
                for (const QPointF &p : shape.points) {
                    put(10, number(p.x()));
                    put(20, number(p.y()));
                }
                for (const auto &[code, value] : {std::pair{97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}})
                    put(code, value);
                break;
            }
            start("LWPOLYLINE", "AcDbPolyline");
            put(90, QByteArray::number(qsizetype(shape.points.size())));
            put(70, shape.closed ? "1" : "0");
            for (const QPointF &p : shape.points) {
                put(10, number(p.x()));
                put(20, number(p.y()));
            }
            break;
        case ProxyShape::Kind::Circle:
        case ProxyShape::Kind::Arc:
            start(shape.kind == ProxyShape::Kind::Circle ? "CIRCLE" : "ARC", "AcDbCircle");
            put(10, number(shape.centre.x()));
            put(20, number(shape.centre.y()));
            put(40, number(shape.radius));
            if (shape.kind == ProxyShape::Kind::Arc) {
                put(100, "AcDbArc");
                const double from = shape.sweep >= 0 ? shape.start : shape.start + shape.sweep;
                put(50, number(from));
                put(51, number(from + std::abs(shape.sweep)));
            }
            break;
        case ProxyShape::Kind::Text:
            start("TEXT", "AcDbText");
            put(10, number(shape.centre.x()));
            put(20, number(shape.centre.y()));
            put(40, number(shape.height));
            put(1, shape.unicode ? encode(QString::fromUtf8(shape.text)) : shape.text);
            put(50, number(shape.angle));
            put(41, number(shape.widthFactor));
            put(100, "AcDbText");
            break;
        }
    }
}

void Pass::substituted(Substitute substitute)
{
    switch (substitute.outcome) {
    case Substitute::Outcome::Same:
        for (const Group &g : m_groups)
            put(g.code, g.value);
        return;
    case Substitute::Outcome::LeftOut:
        m_needsCopy = true;
        if (!m_writer)
            ++m_out.setAside;
        return;
    case Substitute::Outcome::Replaced:
        if (substitute.ground) {
            m_groups = std::move(substitute.groups);
            Note note;
            note.ground = true;
            putNoted(std::move(note));
            return;
        }
        m_needsCopy = true;
        for (const Group &g : substitute.groups)
            put(g.code, g.value);
        return;
    }
}

// A table, drawn as its block, and a dimension inside a block, whose own
// block may come later in the file: the scan learns only at the end of the
// file whether the block is there.
void Pass::blockReference(const QByteArray &block)
{
    const bool table = m_kind == Kind::Table;
    if (!table && m_section != Section::Blocks) {
        substituted({});
        return;
    }
    if (m_writer) {
        substituted(table ? tableSubstitute(m_groups, m_blocks) : dimensionSubstitute(m_groups, m_blocks, m_defined));
        return;
    }
    const QByteArray key = blockKey(block);
    if (table) {
        m_needsCopy = true;
        if (key.isEmpty()) {
            ++m_out.setAside;
            return;
        }
    }
    if (!key.isEmpty() && (table || !m_defined.contains(key)))
        m_awaited.emplace_back(key, table);
}

QByteArray memoryName()
{
    static QAtomicInteger<quint64> next = 0;
    return "/vsimem/ddvue-" + QByteArray::number(qint64(::getpid())) + "-" + QByteArray::number(next.fetchAndAddRelaxed(1))
           + ".dxf";
}

} // namespace

PrePass prePass(const QByteArray &gdalName, bool convertedDwg)
{
    PrePass out;
    std::vector<qint64> malformed;
    bool binary = false;
    bool copy = false;
    Pass scan(out, convertedDwg, nullptr, malformed);
    {
        GroupReader reader(gdalName);
        if (!reader.isOpen()) {
            out.error = QStringLiteral("the file cannot be opened");
            return out;
        }
        binary = reader.isBinary();
        if (!scan.run(reader))
            return out;
        out.expanded = scan.expansion().total(mostExpanded);
        copy = binary || convertedDwg || scan.needsCopy();
    }
    if (!copy) {
        out.gdalName = gdalName;
        return out;
    }
    const QByteArray name = memoryName();
    GroupReader reader(gdalName);
    GroupWriter writer(name);
    if (!reader.isOpen() || !writer.isOpen()) {
        out.error = QStringLiteral("no room for the copy of the drawing");
        return out;
    }
    // The copy is ours to remove from here on.
    PrePass written;
    written.m_copy = name;
    Pass rewrite(written, convertedDwg, &writer, malformed);
    rewrite.learnFrom(scan);
    const bool ok = rewrite.run(reader);
    if (!writer.close() || !ok) {
        out.error = written.error.isEmpty() ? QStringLiteral("the copy of the drawing could not be written") : written.error;
        return out;
    }
    out.m_copy = name;
    written.m_copy.clear();
    out.notes = std::move(written.notes);
    out.gdalName = name;
    return out;
}

} // namespace ddvue::dxf
