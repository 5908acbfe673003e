// SPDX-License-Identifier: MIT
#include "drawingtables.h"

#include "dxfgroups.h"

#include "platform/codepage/codepage.h"

#include <cstdlib>

namespace ddvue::dxf {

// Gathers the drawing's encoding, text styles, layers, blocks and dimension styles, and converts
// text by that encoding. TableReader is driven by startRecord at the start of a record and take
// for its groups; fields collect in members and mostly reach the tables at the next startRecord,
// so the last record needs one more call after it. Header values and block names are stored at
// once. Names are trimmed and mostly upper case, and lookups must build their keys the same way.
QByteArray blockKey(const QByteArray &name) { return name.trimmed().toUpper(); }

QString DrawingTables::decode(const QByteArray &bytes) const
{
    // The utf8 flag goes before the code page here and in encode, so both directions agree on the
    // bytes.
    if (utf8)
        return QString::fromUtf8(bytes);
    if (codepage == "ANSI_936")
        return codepage::fromAnsi(bytes);
    return QString::fromLatin1(bytes);
}

// Characters the drawing's code page cannot hold are written as \U+XXXX,
// which GDAL reads back.
QByteArray DrawingTables::encode(const QString &text) const
{
    if (utf8)
        return text.toUtf8();
    const bool gbk = codepage == "ANSI_936";
    QByteArray out;
    // Two bytes a character cover the double-byte code page; escapes are longer and may make the
    // array grow.
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += char(u);
        } else if (!gbk && u < 0x100) {
            // Without the double-byte code page, 0x80 to 0xFF is one Latin-1 byte, as decode reads
            // it: U+00E9 becomes 0xE9.
            out += char(u);
        } else if (gbk && !QChar::isSurrogate(u) && codepage::ansiCode(u) != 0) {
            out += codepage::toAnsi(QStringView(&c, 1));
        } else {
            // Padded to four digits: U+0100 gives \U+0100. A character beyond 16 bits arrives as
            // two surrogates and becomes two escapes.
            out += "\\U+" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

TextFace DrawingTables::faceOf(const QByteArray &style) const
{
    const auto found = styles.find(style.trimmed().toUpper());
    if (found == styles.end())
        return {};
    const TextStyle &s = found->second;
    // Worked out on first use and kept with the style, so the encoding must be known before the
    // first call: a later change would not reach a face already made.
    if (!s.face)
        s.face = faceOfStyle(decode(s.fontFile), decode(s.bigFont), decode(s.family));
    return *s.face;
}

void TableReader::startRecord(Section section, const QByteArray &type)
{
    // Stores the record that has just ended, before its fields are cleared below. A record without
    // a name is dropped, and so is a layer that gave no colour number.
    if (m_record == Record::Style && !m_name.isEmpty())
        m_tables.styles[m_name] = m_style;
    else if (m_record == Record::Layer && !m_name.isEmpty() && !m_layer.index.isEmpty())
        m_tables.layers[m_name] = m_layer;
    else if (m_record == Record::DimensionStyle && !m_name.isEmpty())
        m_tables.dimensions.styles[m_name.toUpper()] = std::move(m_groups);
    // A dimension style names its text style and arrow blocks by handle.
    if ((m_record == Record::Style || m_record == Record::BlockRecord) && !m_name.isEmpty() && !m_handle.isEmpty())
        m_tables.dimensions.namesByHandle[m_handle] = m_name;
    // Nothing may carry over: a record lacking a group would otherwise take the previous one's
    // handle, font or colour.
    m_name.clear();
    m_handle.clear();
    m_style = {};
    m_layer = {};
    m_application.clear();
    m_groups.clear();
    // The header's variables are no records: its groups follow its name.
    m_record = section == Section::Header                          ? Record::Variable
               : section == Section::Tables && type == "STYLE"     ? Record::Style
               : section == Section::Tables && type == "LAYER"     ? Record::Layer
               : section == Section::Tables && type == "DIMSTYLE"  ? Record::DimensionStyle
               : section == Section::Tables && type == "BLOCK_RECORD" ? Record::BlockRecord
               : section == Section::Blocks && type == "BLOCK"     ? Record::Block
                                                                   : Record::Other;
}

void TableReader::take(int code, const QByteArray &value)
{
    switch (m_record) {
    case Record::Other:
        return;
    case Record::Variable:
        // Group 9 names a variable and the groups after it hold its value, so the name stays until
        // the next group 9. Versions compare as text: AC1015 leaves utf8 false, AC1027 sets it.
        if (code == 9)
            m_name = value;
        else if (m_name == "$ACADVER" && code == 1)
            m_tables.utf8 = value.trimmed() >= "AC1021";
        else if (m_name == "$DWGCODEPAGE" && code == 3)
            m_tables.codepage = value.trimmed().toUpper();
        else if (const int dimension = dimensionVariableCode(m_name); dimension != 0)
            m_tables.dimensions.header.push_back({dimension, value});
        return;
    case Record::Style:
        if (code == 5)
            m_handle = value.trimmed().toUpper();
        if (code == 2)
            m_name = value.trimmed().toUpper();
        else if (code == 50)
            m_style.oblique = number(value);
        else if (code == 3)
            m_style.fontFile = value;
        else if (code == 4)
            m_style.bigFont = value;
        // A TrueType font's family: the first string of the extension
        // data CAD programs keep under their own name.
        else if (code == 1001)
            m_application = value.trimmed().toUpper();
        else if (code == 1000 && m_application == "ACAD" && m_style.family.isEmpty())
            m_style.family = value.trimmed();
        return;
    case Record::Layer:
        // A layer switched off has a negative colour number; its absolute value keeps the colour,
        // so -7 is stored as 7.
        if (code == 2)
            m_name = value.trimmed().toUpper();
        else if (code == 62)
            m_layer.index = QByteArray::number(std::abs(integer(value)));
        else if (code == 420)
            m_layer.trueColour = value.trimmed();
        return;
    case Record::Block:
        if (code == 2)
            m_tables.blocks.insert(blockKey(value));
        return;
    case Record::DimensionStyle:
        // Groups are kept in the order read, the name among them; startRecord moves the whole list
        // into the table.
        m_groups.push_back({code, value});
        if (code == 2)
            m_name = value.trimmed();
        return;
    case Record::BlockRecord:
        // The name keeps its case here, unlike a text style's, so it needs blockKey before it is
        // compared with the block names.
        if (code == 5)
            m_handle = value.trimmed().toUpper();
        else if (code == 2)
            m_name = value.trimmed();
        return;
    }
}

} // namespace ddvue::dxf
