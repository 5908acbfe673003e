// SPDX-License-Identifier: MIT
#pragma once
// A user's file opened through its name: the one way every part of the
// program opens a file it is given to read. Only a regular file is opened,
// and nothing waits: a FIFO, a device or a folder put where a drawing or a
// picture is expected is refused at once, before a byte is read, instead of
// holding the caller until some writer turns up.
//
// Whoever needs the file again in the same job reads it through the
// descriptor opened here (and hands that on, to a child as an inherited
// descriptor or through descriptorPath), never by the name: a file replaced
// under the name meanwhile is then still read as the one file that was
// opened.

#include <QByteArray>
#include <QStringView>

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace filenames {

// A file descriptor that closes itself.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor &&o) noexcept : m_fd(o.release()) {}
    Descriptor &operator=(Descriptor &&o) noexcept;
    ~Descriptor();
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// What opening a name gave: the open file, or why there is none.
struct RegularFile {
    Descriptor descriptor;
    struct stat status {}; // the open file's, when it is open
    // Why it is not open: the system's errno (ENOENT for a name that is
    // missing or empty); EISDIR for a folder and EINVAL for a FIFO, device
    // or socket, which are refused unread.
    int error = 0;
    // The name reached something that is no regular file.
    bool notRegular = false;
    explicit operator bool() const { return bool(descriptor); }
};

// Opens the regular file that a name reaches (links followed), by the
// name's bytes, for reading; `flags` may ask for O_WRONLY | O_APPEND
// instead, and O_CREAT for a file made with `mode` where there is none.
// The descriptor is closed on exec: a child is handed it on purpose or not
// at all.
RegularFile openRegular(const QByteArray &name, int flags = O_RDONLY, mode_t mode = 0644);
// The same by the name as text (filenames.h carries bytes that are not
// UTF-8); a text that can name no file gives ENOENT.
RegularFile openRegular(QStringView name, int flags = O_RDONLY, mode_t mode = 0644);

// A name under which a child of this process opens the file that is open
// on `fd` here, whatever has become of the name it was opened by, for as
// long as it stays open here (its entry in /proc).
QByteArray descriptorPath(int fd);

} // namespace filenames
