// SPDX-License-Identifier: MIT
#pragma once
// The group stream of a DXF file, ASCII or binary, read piece by piece
// (never the whole file at once), and written back as ASCII.
//
// Every length is checked against what the file holds: a binary value that
// runs past the end or a string without its end ends the reading with a
// fault instead of reading on past the file. A malformed group (a group code
// that is no number, a line with a NUL byte or longer than any DXF writes)
// costs only the record it stands in: the reader reads on from the next
// group 0 and says that it passed over something.

#include <QByteArray>
#include <QString>

#include <cpl_vsi.h>

namespace ddvue::dxf {

// One group: its code and its value as an ASCII file writes it.
struct Group {
    int code;
    QByteArray value;
};

// A group's value as a number; 0 where it is none (or not finite).
double number(const QByteArray &value);
int integer(const QByteArray &value);

// Groups every entity carries before its own data, kept when an entity is
// written as another kind.
inline bool isCommonGroup(int code)
{
    switch (code) {
    case 5: case 6: case 8: case 48: case 60: case 62: case 67: case 330: case 370: case 420: case 430: case 440:
        return true;
    default:
        return false;
    }
}

// How a binary DXF file stores a group's value: by its group code.
enum class ValueType { Text, Double, Int16, Int32, Int64, Byte, Chunk };
ValueType valueTypeOf(int code);

// The first bytes of a binary DXF file.
inline constexpr char binarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";
inline constexpr int binarySentinelSize = 22; // with its closing NUL

class GroupReader {
public:
    // Reads the file GDAL knows by `name` (a file name's bytes or a
    // /vsimem/ name).
    explicit GroupReader(const QByteArray &name);
    ~GroupReader();
    GroupReader(const GroupReader &) = delete;
    GroupReader &operator=(const GroupReader &) = delete;

    bool isOpen() const { return m_file != nullptr; }
    bool isBinary() const { return m_binary; }

    // The next group; false at the end of the file or at a fault.
    bool next();
    // Before the group just read, the reader passed over a malformed group
    // and what followed it: the group just read is the next group 0.
    bool passedOver() const { return !m_passedOver.isEmpty(); }
    // What was malformed; empty when nothing was passed over.
    const QString &passedOverWhy() const { return m_passedOver; }
    int code() const { return m_code; }
    // The value as an ASCII DXF file writes it (numbers of a binary file
    // as text, binary chunks as hexadecimal digits).
    const QByteArray &value() const { return m_value; }
    // Why reading stopped early; empty at the plain end of the file.
    const QString &fault() const { return m_fault; }
    // Where the current group starts: the line of an ASCII file (from 1)
    // or the byte of a binary one.
    qint64 position() const { return m_position; }

    // Longest line or string taken from a file.
    static constexpr qsizetype longestValue = 1 << 20;

private:
    bool fill(qsizetype wanted);
    bool take(qsizetype n, const char *&bytes);
    bool nextAscii();
    bool nextBinary();
    bool line(QByteArray &into);
    bool anyLine(QByteArray &into);
    bool fail(const QString &why);
    // Reads on to the next group 0 after a malformed group; a fault (`why`)
    // when the file ends first.
    bool recover(const QString &why, bool restOfLine);
    bool recoverAscii(bool restOfLine);
    bool recoverBinary();
    int binaryCode(bool &ok);
    void detectBinaryCodes();

    VSILFILE *m_file = nullptr;
    QByteArray m_buffer;
    qsizetype m_at = 0;       // next unread byte of m_buffer
    qint64 m_consumed = 0;    // bytes of the file before m_buffer
    bool m_eof = false;
    bool m_binary = false;
    bool m_shortCodes = false; // binary files of release 12 and before
    bool m_done = false;
    int m_code = 0;
    QByteArray m_value;
    QByteArray m_codeLine;
    QString m_fault;
    QString m_passedOver;
    QString m_badLine;
    qint64 m_position = 0;
    qint64 m_lines = 0;
};

class GroupWriter {
public:
    // Creates (replaces) the file GDAL knows by `name`.
    explicit GroupWriter(const QByteArray &name);
    ~GroupWriter();
    GroupWriter(const GroupWriter &) = delete;
    GroupWriter &operator=(const GroupWriter &) = delete;

    bool isOpen() const { return m_file != nullptr; }
    void write(int code, const QByteArray &value);
    // Writes what is buffered and closes; false when anything failed.
    bool close();

private:
    void flush();

    VSILFILE *m_file = nullptr;
    QByteArray m_buffer;
    bool m_failed = false;
};

} // namespace ddvue::dxf
