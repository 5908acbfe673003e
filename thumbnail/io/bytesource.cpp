// SPDX-License-Identifier: MIT
#include "bytesource.h"

#include "platform/filenames/filenames.h"
#include "platform/filenames/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace thumbnail {

// Reads whole ranges of bytes from memory or from a regular file, refusing a range that is not
// entirely inside. The shared readers check with contains() and then call the virtual readAt;
// viewAt and sharedAt first try the bytes that held() offers, to save a copy. The ways of opening
// a FileSource all end in withHead, which takes over the descriptor and reads the head once. After
// that, readAt copies from the head when the range fits in it and otherwise goes to the file.
std::optional<QByteArray> ByteSource::bytesAt(qint64 offset, qint64 length) const
{
    if (!contains(offset, length))
        return std::nullopt;
    QByteArray bytes(length, Qt::Uninitialized);
    if (!readAt(offset, bytes.data(), length))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArrayView> ByteSource::viewAt(qint64 offset, qint64 length, QByteArray &room) const
{
    if (!contains(offset, length))
        return std::nullopt;
    // The sum cannot overflow, as contains() has bounded it by size(). For a file the held bytes
    // are only the head: 1000 bytes at 65000 end at 66000, past 65536, and are read into `room`
    // instead.
    if (const QByteArray *inMemory = held(); inMemory && offset + length <= inMemory->size())
        return QByteArrayView(*inMemory).sliced(offset, length);
    room.resize(length);
    if (!readAt(offset, room.data(), length))
        return std::nullopt;
    return QByteArrayView(room);
}

std::optional<ByteSource::Shared> ByteSource::sharedAt(qint64 offset, qint64 length) const
{
    if (!contains(offset, length))
        return std::nullopt;
    // Copying a QByteArray shares its buffer, so unlike a view the result stays valid after the
    // source is gone.
    if (const QByteArray *inMemory = held(); inMemory && offset + length <= inMemory->size())
        return Shared{*inMemory, qsizetype(offset)};
    auto bytes = bytesAt(offset, length);
    if (!bytes)
        return std::nullopt;
    return Shared{std::move(*bytes), 0};
}

std::optional<quint32> ByteSource::u32At(qint64 offset) const
{
    unsigned char b[4];
    if (!contains(offset, 4) || !readAt(offset, reinterpret_cast<char *>(b), 4))
        return std::nullopt;
    // Each byte is widened before its shift, since b[3] << 24 as an int could run into the sign
    // bit. Bytes 28 00 00 00 (hex) give 40.
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

bool MemorySource::readAt(qint64 offset, char *into, qint64 length) const
{
    if (!contains(offset, length))
        return false;
    std::memcpy(into, m_bytes.constData() + offset, size_t(length));
    return true;
}

std::unique_ptr<FileSource> FileSource::openRegular(const QString &path)
{
    const auto name = filenames::toBytes(path);
    return name ? openRegular(*name) : nullptr;
}

std::unique_ptr<FileSource> FileSource::openRegular(const QByteArray &name)
{
    filenames::RegularFile file = filenames::openRegular(name);
    if (!file)
        return nullptr;
    return withHead(file.descriptor.release(), qint64(file.status.st_size));
}

std::unique_ptr<FileSource> FileSource::readingFrom(int fd)
{
    // Its size now: the caller opened it as a regular file.
    struct stat st{};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return nullptr;
    // The duplicate shares its file position with the caller's descriptor; reading with pread
    // leaves that position alone, and closing the duplicate leaves the caller's open.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return own < 0 ? nullptr : withHead(own, qint64(st.st_size));
}

std::unique_ptr<FileSource> FileSource::openSeen(const QByteArray &name, qint64 size)
{
    if (name.isEmpty() || size < 0)
        return nullptr;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    return withHead(fd, size);
}

std::unique_ptr<FileSource> FileSource::withHead(int fd, qint64 size)
{
    // Ownership comes first, so that each early return below closes `fd` through the destructor.
    std::unique_ptr<FileSource> file(new FileSource(fd, size));
    QByteArray head(std::min(file->m_size, headBytes), Qt::Uninitialized);
    if (!file->readFromFile(0, head.data(), head.size()))
        return nullptr; // it shrank under us, or cannot be read at an offset at all
    // readFromFile makes no system call for zero bytes, so a FIFO, whose size is 0, would pass it.
    // pread refuses a FIFO even for zero bytes.
    char none;
    if (head.isEmpty() && ::pread(fd, &none, 0, 0) < 0)
        return nullptr; // an empty file: asked all the same whether it can be read so
    file->m_head = std::move(head);
    return file;
}

FileSource::~FileSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileSource::readAt(qint64 offset, char *into, qint64 length) const
{
    if (!contains(offset, length))
        return false;
    if (offset + length <= m_head.size()) {
        std::memcpy(into, m_head.constData() + offset, size_t(length));
        return true;
    }
    return readFromFile(offset, into, length);
}

bool FileSource::readFromFile(qint64 offset, char *into, qint64 length) const
{
    qint64 done = 0;
    while (done < length) {
        // pread may deliver less than asked for; the next turn continues after the `done` bytes
        // already there.
        const ssize_t n = ::pread(m_fd, into + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means the end of the file came before the end of the range; looping on it would never
        // finish.
        if (n <= 0)
            return false; // error, or the file shrank under us
        done += n;
    }
    return true;
}

} // namespace thumbnail
