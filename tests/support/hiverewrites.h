// SPDX-License-Identifier: MIT
#pragma once
// Counts the files put in place in a folder, by name: with the registry
// stand-in, each rename of a hive file over its old self, and the link that
// gives a new hive its name, is one rewrite of that hive (atomicfile.h).
// Header only; Linux inotify.

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

namespace sketra::test {

class Rewrites {
public:
    // The folder is made when missing: renames into it count from now on.
    explicit Rewrites(const QString &folder)
    {
        QDir().mkpath(folder);
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Both halves of each rename: the kernel merges an event into the
        // unread one before it when the two look the same, so a run of
        // renames onto one name would read as one.
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE);
    }
    ~Rewrites() { ::close(m_fd); }
    Rewrites(const Rewrites &) = delete;
    Rewrites &operator=(const Rewrites &) = delete;

    // Files named `name` ("system.reg") renamed or linked into the folder
    // since the last call.
    int of(const QString &name)
    {
        int n = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t got; (got = ::read(m_fd, buf, sizeof buf)) > 0;) {
            for (char *p = buf; p < buf + got;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                if ((e->mask & (IN_MOVED_TO | IN_CREATE)) && e->len && QString::fromUtf8(e->name) == name)
                    ++n;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return n;
    }

private:
    int m_fd = -1;
};

} // namespace sketra::test
