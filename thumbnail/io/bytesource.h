// SPDX-License-Identifier: MIT
#pragma once
// Random access to the bytes of one input, from a file or from memory.
//
// A reader asks for whole ranges: a range that reaches past the end is
// refused as a whole, so no reader ever works on part of a field or reserves
// room for bytes that are not there.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace thumbnail {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    // Exactly `length` bytes at `offset` into `into`; false when they are not
    // all there (or could not be read).
    virtual bool readAt(qint64 offset, char *into, qint64 length) const = 0;

    // True when [offset, offset + length) lies inside the source.
    bool contains(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
    }
    std::optional<QByteArray> bytesAt(qint64 offset, qint64 length) const;
    std::optional<quint32> u32At(qint64 offset) const; // little-endian
    // The same bytes as a view: of the source's own bytes where it holds
    // them (no copy), else of `room`, read into it. Valid while both are.
    std::optional<QByteArrayView> viewAt(qint64 offset, qint64 length, QByteArray &room) const;
    // The same bytes at `at` of `bytes`: the source's own (shared, no copy)
    // where it holds them, else read into a new array.
    struct Shared {
        QByteArray bytes;
        qsizetype at = 0;
    };
    std::optional<Shared> sharedAt(qint64 offset, qint64 length) const;

protected:
    // The bytes held in memory from the start of the source on, if any.
    virtual const QByteArray *held() const { return nullptr; }
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 size() const override { return m_bytes.size(); }
    bool readAt(qint64 offset, char *into, qint64 length) const override;

private:
    const QByteArray *held() const override { return &m_bytes; }
    QByteArray m_bytes;
};

// A regular file, opened for reading without blocking. Anything else (a
// folder, a FIFO, a device, a socket) is refused before a byte is read, so
// that a FIFO named like a drawing cannot stall the caller.
//
// openSeen is for a name the caller has just found to be a regular file of
// a size (as the pipeline's Probe does): it asks nothing more of the file
// system. Should the name have been swapped since, for a FIFO, a socket, a
// folder or a terminal, reading at an offset refuses it (as the file
// shrinking does); nothing waits, as the file is opened without blocking.
//
// Its first bytes are read once when it is opened: what identifies a file
// and where its parts are (a drawing's preview table, a picture's header)
// sits there, and readers ask for it field by field; a drawing's preview
// picture itself mostly lies within the first 64 KiB too.
class FileSource final : public ByteSource {
public:
    static constexpr qint64 headBytes = 64 * 1024;

    static std::unique_ptr<FileSource> openRegular(const QString &path);
    // The same by the name's own bytes (as the kernel takes it).
    static std::unique_ptr<FileSource> openRegular(const QByteArray &name);
    // The regular file open on `fd`, which the caller keeps: the source
    // reads the same file through a descriptor of its own.
    static std::unique_ptr<FileSource> readingFrom(int fd);
    // The regular file of `size` bytes the caller has just seen under `name`.
    static std::unique_ptr<FileSource> openSeen(const QByteArray &name, qint64 size);
    ~FileSource() override;
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;

    qint64 size() const override { return m_size; }
    bool readAt(qint64 offset, char *into, qint64 length) const override;
    // The first headBytes of the file (all of a shorter one).
    const QByteArray &head() const { return m_head; }
    // For a library that reads the file itself; it must not close it.
    int descriptor() const { return m_fd; }

private:
    FileSource(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    // The source of the open `fd`, its first bytes read; it owns `fd` either way.
    static std::unique_ptr<FileSource> withHead(int fd, qint64 size);
    const QByteArray *held() const override { return &m_head; }
    bool readFromFile(qint64 offset, char *into, qint64 length) const;

    int m_fd = -1;
    qint64 m_size = 0; // the length when opened; later growth is not read
    QByteArray m_head;
};

} // namespace thumbnail
