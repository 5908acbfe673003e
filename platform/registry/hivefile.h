// SPDX-License-Identifier: MIT
#pragma once
// One hive file (user.reg or system.reg): reading it afresh on every call,
// and changing it as one locked read-modify-write.
//
// Reads need no lock, since writers replace the file by an atomic rename. A
// parsed tree is kept together with the bytes it came from, and reused only
// while the file still holds exactly those bytes: the file is read on every
// call, but parsed only when it changed. (File times are too coarse to tell
// two quick writes apart.)
//
// Changes hold the lock file beside the hive from reading to renaming, so
// two writers in different processes cannot lose each other's updates.
// Under that lock no writer is at work: a temporary of the hive found then
// was left by a writer that was killed, and goes (at every change, and when
// a program asks at its start).
//
// A file that cannot be parsed is never overwritten: the call that finds it
// fails with RegistryCorrupt and a message naming the file and the line, and
// the file is renamed to "<hive>.corrupt-<yyyyMMdd-HHmmss>" under the lock.
// From then on the hive reads as empty, and the next write starts a new,
// empty hive; the set-aside file stays for the user to inspect or repair.

#include "key.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace reg {

class HiveFile {
public:
    explicit HiveFile(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }

    // The hive's keys (below a nameless top key); an empty tree when the file
    // does not exist.
    long read(std::shared_ptr<const Key> *top, QString *error);

    // Lets `edit` change a copy of the current tree and writes it back when
    // edit returns Success and sets *changed. Returns edit's result, or the
    // failure to read, parse or write the file.
    using Edit = std::function<long(Key &top, bool *changed)>;
    long update(const Edit &edit, QString *error);

    // Removes what writers killed half way left beside the hive; how many
    // files went (0 also when the lock cannot be had).
    int removeLeftovers();

private:
    long load(std::shared_ptr<const Key> *top, QString *error, bool locked);
    QString setAside(QString *error);
    QString lockPath() const { return m_path + QStringLiteral(".lock"); }

    QString m_path;
    bool m_cacheValid = false;
    bool m_cachedMissing = false;
    QByteArray m_cachedBytes;
    std::shared_ptr<const Key> m_cachedTree;
};

} // namespace reg
