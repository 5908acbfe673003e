// SPDX-License-Identifier: MIT
#pragma once
// What a drawing's entities are read by, gathered in one pass over the
// header, the TABLES section and the blocks: the code page of its texts,
// its text styles, the colours of its layers, the names of its blocks and
// how its dimensions look.

#include "dimensionstyles.h"
#include "recordtracker.h"

#include "ddvue/document/textmetrics.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace ddvue::dxf {

struct TextStyle {
    double oblique = 0;           // group 50, degrees
    QByteArray fontFile, bigFont; // groups 3 and 4
    QByteArray family;            // a TrueType font's family, in the extension data
    mutable std::optional<TextFace> face; // found when first asked for
};

// A layer's colour as an entity names it (62, and 420 for a true colour).
struct LayerColour {
    QByteArray index, trueColour;
};

// Block names as a set of keys (trimmed, upper case).
using BlockNames = std::unordered_set<QByteArray>;
QByteArray blockKey(const QByteArray &name);

struct DrawingTables {
    bool utf8 = false;   // texts are UTF-8 (release 2007 and later)
    QByteArray codepage; // $DWGCODEPAGE, upper case
    // By name, trimmed and in upper case.
    std::unordered_map<QByteArray, TextStyle> styles;
    std::unordered_map<QByteArray, LayerColour> layers; // those that name a colour
    BlockNames blocks;
    DimensionStyles dimensions;

    // A text of the drawing as characters, and characters as the drawing's
    // bytes.
    QString decode(const QByteArray &bytes) const;
    QByteArray encode(const QString &text) const;
    // How the style of that name sets its letters.
    TextFace faceOf(const QByteArray &style) const;
};

// Fills the tables from the groups as they are read: told of each record
// that starts in a section, then given its groups.
class TableReader {
public:
    explicit TableReader(DrawingTables &tables) : m_tables(tables) {}

    // Takes what the record before has told (a style, a layer).
    void startRecord(Section section, const QByteArray &type);
    void take(int code, const QByteArray &value);
    // A section ends: what its last record told.
    void endSection() { startRecord(Section::None, {}); }

private:
    enum class Record { Other, Variable, Style, Layer, Block, DimensionStyle, BlockRecord };
    DrawingTables &m_tables;
    Record m_record = Record::Other;
    QByteArray m_name;     // of the style or layer, or the header variable
    QByteArray m_handle;   // of a text style or block record
    TextStyle m_style;
    LayerColour m_layer;
    QByteArray m_application; // of the extension data being read
    std::vector<Group> m_groups; // of a dimension style
};

} // namespace ddvue::dxf
