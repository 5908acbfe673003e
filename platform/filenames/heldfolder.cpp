// SPDX-License-Identifier: MIT
#include "heldfolder.h"

#include "filenames.h"

#include <fcntl.h>
#include <unistd.h>

namespace filenames {

// Decides once, at construction, whether the folder needs a descriptor; pathFor and keepInChild
// then work from that state, and the destructor closes it.
HeldFolder::HeldFolder(QStringView folder) : m_folder(folder.toString())
{
    while (m_folder.size() > 1 && m_folder.endsWith(u'/'))
        m_folder.chop(1);
    if (!holdsRawBytes(m_folder))
        return;
    // Set before the open, so that a failure makes pathFor return an empty path rather than the
    // folder's own.
    m_held = true;
    const std::optional<QByteArray> bytes = toBytes(m_folder);
    if (bytes && !bytes->isEmpty())
        m_fd = ::open(bytes->constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

HeldFolder::~HeldFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString HeldFolder::pathFor(QStringView name) const
{
    if (!m_held)
        return m_folder == u"/" ? m_folder + name.toString() : m_folder + u'/' + name.toString();
    if (m_fd < 0)
        return {};
    return QStringLiteral("/proc/self/fd/%1/").arg(m_fd) + name.toString();
}

std::function<void()> HeldFolder::keepInChild() const
{
    // The number is captured by value, not the object. Setting the flags to 0 clears
    // close-on-exec.
    return [fd = m_fd] {
        if (fd >= 0)
            ::fcntl(fd, F_SETFD, 0);
    };
}

} // namespace filenames
