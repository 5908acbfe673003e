// SPDX-License-Identifier: MIT
#include "regularfile.h"

#include "filenames.h"

#include <cerrno>
#include <optional>

#include <unistd.h>

namespace filenames {

Descriptor &Descriptor::operator=(Descriptor &&o) noexcept
{
    if (this != &o) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = o.release();
    }
    return *this;
}

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

RegularFile openRegular(const QByteArray &name, int flags, mode_t mode)
{
    RegularFile file;
    if (name.isEmpty()) {
        file.error = ENOENT;
        return file;
    }
    // Non-blocking while it is opened, so that a FIFO cannot hold the open
    // until a writer comes; switched back once it is known to be a file.
    Descriptor fd(::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
    if (!fd || ::fstat(fd.get(), &file.status) != 0) {
        file.error = errno;
        return file;
    }
    if (!S_ISREG(file.status.st_mode)) {
        file.error = S_ISDIR(file.status.st_mode) ? EISDIR : EINVAL;
        file.notRegular = true;
        return file;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    file.descriptor = std::move(fd);
    return file;
}

RegularFile openRegular(QStringView name, int flags, mode_t mode)
{
    const std::optional<QByteArray> bytes = toBytes(name);
    if (!bytes) {
        RegularFile none;
        none.error = ENOENT;
        return none;
    }
    return openRegular(*bytes, flags, mode);
}

QByteArray descriptorPath(int fd)
{
    return "/proc/" + QByteArray::number(qint64(::getpid())) + "/fd/" + QByteArray::number(fd);
}

} // namespace filenames
