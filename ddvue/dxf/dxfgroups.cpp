// SPDX-License-Identifier: MIT
#include "dxfgroups.h"

#include <cmath>
#include <cstring>

namespace ddvue::dxf {

// Turns a DXF file, ASCII or binary, into one stream of codes with text values, and writes such
// pairs back as ASCII. The reading methods share one buffer, which fill() tops up and the others
// walk by moving m_at. The constructor settles the format once, and next() then hands each call to
// the ASCII or the binary reader. A malformed group goes to recover(), which searches for the
// start of the next record, while fail() ends the reading for good. The writer gathers its lines
// in a buffer of its own and reports failure when it is closed.
double number(const QByteArray &value)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// Text that is no whole number, or one too large for an int, gives 0: "1.5" becomes 0, not 1.
int integer(const QByteArray &value)
{
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    return ok ? v : 0;
}


namespace {

constexpr qsizetype chunk = 1 << 20;
constexpr int largestCode = 1071;

bool in(int code, int from, int to) { return code >= from && code <= to; }

// Puts the bytes together lowest first, whatever the byte order of the machine. FF FF gives 0x00FF
// | 0xFF00 = 65535, which as a qint16 is -1. The cast to quint8 keeps a byte above 7F from
// spreading its sign into the higher bits.
template <class T>
T littleEndian(const char *p)
{
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= std::make_unsigned_t<T>(quint8(p[i])) << (8 * i);
    return T(v);
}

} // namespace

// The type decides how many bytes nextBinary() takes, so a code in the wrong range would put the
// groups after it out of step. Code 40 takes 8 bytes and code 70 takes 2; a code outside all
// ranges, such as 100, is text up to a NUL.
ValueType valueTypeOf(int code)
{
    if (in(code, 10, 59) || in(code, 110, 149) || in(code, 210, 239) || in(code, 460, 469) || in(code, 1010, 1059))
        return ValueType::Double;
    if (in(code, 60, 79) || in(code, 170, 179) || in(code, 270, 289) || in(code, 370, 389) || in(code, 400, 409)
        || in(code, 1060, 1070))
        return ValueType::Int16;
    if (in(code, 90, 99) || in(code, 420, 429) || in(code, 440, 459) || code == 1071)
        return ValueType::Int32;
    if (in(code, 160, 169))
        return ValueType::Int64;
    if (in(code, 290, 299))
        return ValueType::Byte;
    if (in(code, 310, 319) || code == 1004)
        return ValueType::Chunk;
    return ValueType::Text;
}

GroupReader::GroupReader(const QByteArray &name)
{
    m_file = VSIFOpenL(name.constData(), "rb");
    if (!m_file)
        return;
    m_buffer.reserve(chunk);
    fill(binarySentinelSize);
    // A file shorter than the sentinel leaves fewer bytes than asked for, so the size is tested
    // before the comparison.
    if (m_buffer.size() >= binarySentinelSize
        && std::memcmp(m_buffer.constData(), binarySentinel, binarySentinelSize) == 0) {
        m_binary = true;
        detectBinaryCodes();
        m_at = binarySentinelSize;
    } else if (m_buffer.startsWith("\xEF\xBB\xBF")) {
        m_at = 3; // a byte order mark before the first group
    }
}

GroupReader::~GroupReader()
{
    if (m_file)
        VSIFCloseL(m_file);
}

// Makes at least `wanted` unread bytes available, or returns false at the end of the file with
// what is left still unread. It may drop the bytes before m_at and move the buffer, so pointers
// and offsets into m_buffer taken earlier no longer hold.
bool GroupReader::fill(qsizetype wanted)
{
    while (m_buffer.size() - m_at < wanted && !m_eof) {
        if (m_at > 0) {
            // Dropped bytes are counted here, so that m_consumed + m_at stays the position in the
            // file.
            m_consumed += m_at;
            m_buffer.remove(0, m_at);
            m_at = 0;
        }
        const qsizetype had = m_buffer.size();
        const qsizetype room = std::max(chunk, wanted);
        m_buffer.resize(had + room);
        const size_t got = VSIFReadL(m_buffer.data() + had, 1, size_t(room), m_file);
        m_buffer.resize(had + qsizetype(got));
        // A short read is not yet the end; the loop goes on until a read brings nothing.
        if (got == 0)
            m_eof = true;
    }
    return m_buffer.size() - m_at >= wanted;
}

// The pointer handed out leads into m_buffer and holds until the next fill(), so callers use the
// bytes before they take more.
bool GroupReader::take(qsizetype n, const char *&bytes)
{
    if (!fill(n))
        return false;
    bytes = m_buffer.constData() + m_at;
    m_at += n;
    return true;
}

// m_done makes each later next() return false, so a fault is final.
bool GroupReader::fail(const QString &why)
{
    m_fault = why;
    m_done = true;
    return false;
}

// Binary files of release 12 and before write one byte per group code;
// later ones two. The release is written right after $ACADVER.
void GroupReader::detectBinaryCodes()
{
    fill(1024);
    const QByteArray head = m_buffer.left(1024);
    const qsizetype at = head.indexOf("$ACADVER");
    // Without the variable in the first 1024 bytes, one-byte codes are assumed.
    if (at < 0) {
        m_shortCodes = true;
        return;
    }
    const qsizetype value = at + 9; // past the name and its NUL
    // After the NUL, one-byte codes give 01 'A', where the second byte is already the value's
    // first letter. Two-byte codes give 01 00 'A', so the second byte is 0.
    m_shortCodes = value < head.size() && head[value] != 0 && value + 1 < head.size() && head[value + 1] == 'A';
}

bool GroupReader::next()
{
    if (m_done || !m_file)
        return false;
    // Cleared on each call, so that passedOver() speaks of the latest group alone.
    m_passedOver.clear();
    return m_binary ? nextBinary() : nextAscii();
}

// One line; false at the end of the file, or with m_badLine saying why
// when the line holds a NUL byte or is longer than any drawing writes (it is
// left unread then).
bool GroupReader::line(QByteArray &into)
{
    m_badLine.clear();
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_at);
        if (end >= 0) {
            qsizetype stop = end;
            if (stop > m_at && m_buffer[stop - 1] == '\r')
                --stop;
            // No text drawing holds a NUL byte, and GDAL's reader never
            // gets past one.
            if (std::memchr(m_buffer.constData() + m_at, '\0', size_t(end - m_at))) {
                m_badLine = QStringLiteral("line %1 holds a NUL byte").arg(m_lines + 1);
                return false;
            }
            into = m_buffer.mid(m_at, stop - m_at);
            m_at = end + 1;
            ++m_lines;
            return true;
        }
        const qsizetype pending = m_buffer.size() - m_at;
        if (pending > longestValue) {
            m_badLine = QStringLiteral("line %1 is longer than any drawing writes").arg(m_lines + 1);
            return false;
        }
        if (m_eof) {
            if (pending == 0)
                return false;
            // The last line of a file may lack its line feed.
            if (std::memchr(m_buffer.constData() + m_at, '\0', size_t(pending))) {
                m_badLine = QStringLiteral("line %1 holds a NUL byte").arg(m_lines + 1);
                return false;
            }
            into = m_buffer.mid(m_at, pending);
            if (into.endsWith('\r'))
                into.chop(1);
            m_at = m_buffer.size();
            ++m_lines;
            return true;
        }
        // fill() reads only when fewer bytes are unread than asked for, so one more than the
        // pending bytes forces a read.
        fill(pending + 1);
    }
}

// A line as it comes, NUL bytes and all; only its start is kept (enough
// to know a record's name), the rest of a long line is read past.
bool GroupReader::anyLine(QByteArray &into)
{
    constexpr qsizetype kept = 256;
    bool cut = false;
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_at);
        if (end >= 0 || (m_eof && m_at < m_buffer.size())) {
            const qsizetype stop = end >= 0 ? end : m_buffer.size();
            // A line that was cut comes back empty, so its tail cannot be mistaken for a "0" or a
            // record's name.
            into = cut ? QByteArray() : m_buffer.mid(m_at, std::min(stop - m_at, kept));
            m_at = end >= 0 ? end + 1 : stop;
            ++m_lines;
            return true;
        }
        if (m_eof)
            return false;
        if (m_buffer.size() - m_at > kept) {
            cut = true;
            m_at = m_buffer.size();
        }
        fill(m_buffer.size() - m_at + 1);
    }
}

namespace {

// What a group 0 names: a record type such as LINE, 3DFACE or ENDSEC.
bool isRecordName(const char *p, qsizetype n)
{
    if (n < 3 || n > 64)
        return false;
    // At least one letter is needed, or a group code such as 100 would pass for a name.
    bool letter = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        const bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!isLetter && !(c >= '0' && c <= '9') && !(c == '_' && i > 0))
            return false;
        letter = letter || isLetter;
    }
    return letter;
}

} // namespace

// With `restOfLine` the malformed line is still unread and has to be skipped first. On success the
// group found becomes the current one and reading can go on.
bool GroupReader::recover(const QString &why, bool restOfLine)
{
    if (m_binary ? recoverBinary() : recoverAscii(restOfLine)) {
        m_passedOver = why;
        return true;
    }
    return fail(why);
}

// The next line "0" followed by a record's name: a value "0" is followed by
// a group code, never by a name.
bool GroupReader::recoverAscii(bool restOfLine)
{
    QByteArray text;
    if (restOfLine && !anyLine(text))
        return false;
    bool zero = false;
    qint64 zeroLine = 0;
    while (anyLine(text)) {
        const QByteArray t = text.trimmed();
        if (zero && isRecordName(t.constData(), t.size())) {
            m_code = 0;
            m_value = t;
            m_position = zeroLine;
            return true;
        }
        // Any other line resets this, so the name must stand directly below the "0". The line of
        // the "0" is kept as the group's position.
        zero = t == "0";
        zeroLine = m_lines;
    }
    return false;
}

// The next group code 0 with a record's name and its end, followed by a
// group code or the end of the file.
bool GroupReader::recoverBinary()
{
    const qsizetype codeSize = m_shortCodes ? 1 : 2;
    constexpr qsizetype longestName = 64;
    // The bytes after a malformed group have no known boundaries, so each offset is tried in turn.
    for (;; ++m_at) {
        fill(codeSize + longestName + 1 + codeSize);
        const qsizetype have = m_buffer.size() - m_at;
        // The smallest record is a code, a name of three letters and its NUL.
        if (have < codeSize + 4)
            return false;
        const char *p = m_buffer.constData() + m_at;
        if (p[0] != 0 || (codeSize == 2 && p[1] != 0))
            continue;
        const char *name = p + codeSize;
        const qsizetype most = std::min(have - codeSize, longestName + 1);
        const char *end = static_cast<const char *>(std::memchr(name, '\0', size_t(most)));
        if (!end || !isRecordName(name, end - name))
            continue;
        // With two-byte codes, 00 00 "LINE" 00 gives after = 2 + 4 + 1 = 7, and the next code is
        // read from there.
        const qsizetype after = end + 1 - p;
        bool followed = have == after && m_eof;
        if (have >= after + codeSize) {
            const int code = m_shortCodes ? quint8(p[after]) : littleEndian<quint16>(p + after);
            followed = code <= largestCode || (m_shortCodes && code == 255);
        }
        if (!followed)
            continue;
        m_position = m_consumed + m_at;
        m_code = 0;
        m_value = QByteArray(name, end - name);
        m_at += after;
        return true;
    }
}

bool GroupReader::nextAscii()
{
    m_position = m_lines + 1;
    if (!line(m_codeLine)) {
        if (!m_badLine.isEmpty())
            return recover(m_badLine, true);
        m_done = true;
        return false;
    }
    const QByteArray text = m_codeLine.trimmed();
    // Digits are tested one by one because toInt() would also accept a sign.
    bool ok = !text.isEmpty();
    for (char c : text)
        ok = ok && c >= '0' && c <= '9';
    const int code = ok && text.size() <= 5 ? text.toInt(&ok) : -1;
    if (!ok || code < 0 || code > largestCode)
        return recover(QStringLiteral("line %1 holds no group code").arg(m_position), false);
    if (!line(m_value)) {
        if (!m_badLine.isEmpty())
            return recover(m_badLine, true);
        // A code without a value has no later record to go on to, so this is a fault and not a
        // recovery.
        return fail(QStringLiteral("the file ends after the group code on line %1").arg(m_position));
    }
    m_code = code;
    return true;
}

int GroupReader::binaryCode(bool &ok)
{
    const char *p = nullptr;
    if (m_shortCodes) {
        if (!(ok = take(1, p)))
            return 0;
        // 255 is no code itself but announces one of two bytes, as codes above 254 do not fit in
        // one.
        if (quint8(p[0]) != 255)
            return quint8(p[0]);
        if (!(ok = take(2, p)))
            return 0;
        return littleEndian<quint16>(p);
    }
    if (!(ok = take(2, p)))
        return 0;
    return littleEndian<quint16>(p);
}

bool GroupReader::nextBinary()
{
    m_position = m_consumed + m_at;
    // Running out of bytes between two groups is the plain end, without a fault.
    if (!fill(1)) {
        m_done = true;
        return false;
    }
    bool ok = false;
    const int code = binaryCode(ok);
    if (!ok)
        return fail(QStringLiteral("the file ends inside the group code at byte %1").arg(m_position));
    if (code > largestCode)
        return recover(QStringLiteral("byte %1 holds no group code").arg(m_position), false);
    const char *p = nullptr;
    const auto cut = [&] { return fail(QStringLiteral("the value of the group at byte %1 runs past the end of the file").arg(m_position)); };
    switch (valueTypeOf(code)) {
    case ValueType::Double:
        if (!take(8, p))
            return cut();
        {
            double v = 0;
            const quint64 bits = littleEndian<quint64>(p);
            // 17 significant digits are enough for a double to be read back unchanged.
            std::memcpy(&v, &bits, sizeof v);
            m_value = QByteArray::number(v, 'g', 17);
        }
        break;
    case ValueType::Int16:
        if (!take(2, p))
            return cut();
        m_value = QByteArray::number(littleEndian<qint16>(p));
        break;
    case ValueType::Int32:
        if (!take(4, p))
            return cut();
        m_value = QByteArray::number(littleEndian<qint32>(p));
        break;
    case ValueType::Int64:
        if (!take(8, p))
            return cut();
        m_value = QByteArray::number(littleEndian<qint64>(p));
        break;
    case ValueType::Byte:
        if (!take(1, p))
            return cut();
        m_value = QByteArray::number(quint8(p[0]));
        break;
    case ValueType::Chunk: {
        if (!take(1, p))
            return cut();
        // The length has to be read out before the next take() overwrites p. One byte holds it, so
        // a chunk has at most 255 bytes, or 510 digits.
        const int length = quint8(p[0]);
        if (!take(length, p))
            return cut();
        m_value = QByteArray(p, length).toHex().toUpper();
        break;
    }
    case ValueType::Text: {
        qsizetype end = -1;
        for (;;) {
            end = m_buffer.indexOf('\0', m_at);
            if (end >= 0 || m_buffer.size() - m_at > longestValue || m_eof)
                break;
            fill(m_buffer.size() - m_at + 1);
        }
        // Past the end of the file or over the length limit there is no boundary to trust, so both
        // cases end the reading.
        if (end < 0)
            return m_eof ? cut() : fail(QStringLiteral("the text at byte %1 is longer than any drawing writes").arg(m_position));
        m_value = m_buffer.mid(m_at, end - m_at);
        m_at = end + 1;
        // A line break inside a text would split the line it becomes.
        m_value.replace('\r', ' ').replace('\n', ' ');
        break;
    }
    }
    m_code = code;
    return true;
}

GroupWriter::GroupWriter(const QByteArray &name)
{
    m_file = VSIFOpenL(name.constData(), "wb");
    m_buffer.reserve(chunk + 4096);
}

GroupWriter::~GroupWriter() { close(); }

// The value goes out as it is, so it must hold no line feed: one would shift the pairing of code
// and value lines that follow.
void GroupWriter::write(int code, const QByteArray &value)
{
    char codeText[8];
    const int n = std::snprintf(codeText, sizeof codeText, "%3d\n", code);
    m_buffer.append(codeText, n);
    m_buffer.append(value);
    m_buffer.append('\n');
    if (m_buffer.size() >= chunk)
        flush();
}

void GroupWriter::flush()
{
    if (!m_file || m_buffer.isEmpty())
        return;
    // A failed write is only remembered here; close() reports it.
    if (VSIFWriteL(m_buffer.constData(), 1, size_t(m_buffer.size()), m_file) != size_t(m_buffer.size()))
        m_failed = true;
    m_buffer.clear();
}

// The last bytes may fail to be written as late as here, so a caller who needs the result calls
// this and does not leave it to the destructor. A second call returns false, as the file is gone.
bool GroupWriter::close()
{
    if (!m_file)
        return false;
    flush();
    if (VSIFCloseL(m_file) != 0)
        m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

} // namespace ddvue::dxf
