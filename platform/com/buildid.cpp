// SPDX-License-Identifier: MIT
#include "buildid.h"

#include "platform/filenames/filenames.h"

#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace com {

namespace {

// Finds a library's GNU build id by reading the ELF file directly. The header leads to the program
// header table, each note segment of acceptable size is read, and its entries are searched until
// one holds the id. Every read from the file is checked against the size taken at opening, so an
// offset or length pointing outside gives an empty result.
constexpr quint32 PtNote = 4;
constexpr quint32 NtGnuBuildId = 3;
// Bounds the buffer for one segment, whose size is a number taken from the file.
constexpr qint64 maxNoteBytes = 64 * 1024;

class File {
public:
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; whatever is not a regular
    // file is closed again right after.
    explicit File(const QString &path)
        : m_fd(::open(filenames::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
    {
        struct stat st{};
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        m_size = m_fd >= 0 ? qint64(st.st_size) : 0;
    }
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The destructor closes the descriptor, so a copy would close it twice.
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    std::optional<QByteArray> at(quint64 offset, quint64 length) const
    {
        // Compares with the bytes left, since offset + length could wrap around. With size 100 and
        // offset 96, a length of 8 exceeds the remaining 4 and is refused.
        if (m_fd < 0 || offset > quint64(m_size) || length > quint64(m_size) - offset)
            return std::nullopt;
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        return ::pread(m_fd, bytes.data(), size_t(length), off_t(offset)) == qint64(length) ? std::optional(bytes)
                                                                                             : std::nullopt;
    }

private:
    int m_fd = -1;
    qint64 m_size = 0;
};

// Does no range check; the caller must have made sure that the bytes exist.
template <class T>
T get(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<T>(b.constData() + at);
}

// The id in one note segment's bytes: entries of name size, data size and
// type, then the name and the data, each padded to four bytes.
std::optional<QByteArray> idInNotes(const QByteArray &notes)
{
    qsizetype at = 0;
    while (at + 12 <= notes.size()) {
        const quint32 nameSize = get<quint32>(notes, at), dataSize = get<quint32>(notes, at + 4);
        const quint32 type = get<quint32>(notes, at + 8);
        // A name of 4 bytes and data of 20 put the data at 16 and the next entry at 36; a name of
        // 5 would be padded to 8. Widening before the addition keeps large sizes from wrapping.
        const qsizetype name = at + 12, data = name + ((qsizetype(nameSize) + 3) & ~3);
        const qsizetype next = data + ((qsizetype(dataSize) + 3) & ~3);
        if (nameSize > quint32(notes.size()) || dataSize > quint32(notes.size()) || next > notes.size())
            return std::nullopt;
        // The four bytes compared include the terminating NUL.
        if (type == NtGnuBuildId && nameSize == 4 && std::memcmp(notes.constData() + name, "GNU", 4) == 0 && dataSize > 0)
            return notes.mid(data, dataSize).toHex();
        at = next;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> buildIdOf(const QString &path)
{
    const File file(path);
    const auto header = file.at(0, 64);
    // The literal is split so that the E is not read as another digit of the hex escape.
    if (!header || !header->startsWith("\x7f" "ELF\x02\x01"))
        return std::nullopt;
    const quint64 tableAt = get<quint64>(*header, 0x20);
    const quint16 entrySize = get<quint16>(*header, 0x36), entries = get<quint16>(*header, 0x38);
    // Fields are read up to byte 40 of an entry, so a shorter entry could lead past the table;
    // longer ones are stepped over by their stated size.
    if (entrySize < 56)
        return std::nullopt;
    const auto table = file.at(tableAt, quint64(entrySize) * entries);
    if (!table)
        return std::nullopt;
    for (quint16 i = 0; i < entries; ++i) {
        const qsizetype entry = qsizetype(i) * entrySize;
        if (get<quint32>(*table, entry) != PtNote)
            continue;
        const quint64 offset = get<quint64>(*table, entry + 8), size = get<quint64>(*table, entry + 32);
        if (size > quint64(maxNoteBytes))
            continue;
        if (const auto notes = file.at(offset, size))
            if (auto id = idInNotes(*notes))
                return id;
    }
    return std::nullopt;
}

} // namespace com
