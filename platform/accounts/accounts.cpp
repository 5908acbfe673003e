// SPDX-License-Identifier: MIT
#include "accounts.h"

#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace accounts {

namespace {

// The password entry of a user, read with a buffer that grows until it fits.
bool passwordEntry(const QString &name, struct passwd *entry, std::vector<char> &buffer, gid_t *group = nullptr)
{
    if (name.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(name);
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    buffer.resize(hint > 0 ? size_t(hint) : 1024);
    for (;;) {
        struct passwd *found = nullptr;
        const int rc = ::getpwnam_r(encoded.constData(), entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found)
            return false;
        if (group)
            *group = found->pw_gid;
        return true;
    }
}

QString groupName(gid_t id)
{
    struct group entry{};
    std::vector<char> buffer(1024);
    for (;;) {
        struct group *found = nullptr;
        const int rc = ::getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return rc == 0 && found ? QFile::decodeName(found->gr_name) : QString();
    }
}

Failure refused(const QString &what)
{
    return {AccessDenied, QStringLiteral("accounts"), what + QStringLiteral(" is not offered on this system")};
}

} // namespace

bool PosixDirectory::userExists(const QString &name) const
{
    struct passwd entry{};
    std::vector<char> buffer;
    return passwordEntry(name, &entry, buffer);
}

QStringList PosixDirectory::groupsOf(const QString &user) const
{
    struct passwd entry{};
    std::vector<char> buffer;
    gid_t primary = 0;
    if (!passwordEntry(user, &entry, buffer, &primary))
        return {};
    // Every group, however many: the list grows until the database's answer fits.
    const QByteArray name = QFile::encodeName(user);
    std::vector<gid_t> ids(64);
    for (;;) {
        int count = int(ids.size());
        if (::getgrouplist(name.constData(), primary, ids.data(), &count) >= 0) {
            ids.resize(size_t(count));
            break;
        }
        if (count <= int(ids.size()))
            count = int(ids.size()) * 2;
        ids.resize(size_t(count));
    }
    QStringList names;
    for (gid_t id : ids) {
        const QString g = groupName(id);
        if (!g.isEmpty() && !names.contains(g))
            names << g;
    }
    return names;
}

QString PosixDirectory::effectiveUserName() const
{
    struct passwd entry{};
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 1024);
    for (;;) {
        struct passwd *found = nullptr;
        const int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return rc == 0 && found ? QFile::decodeName(found->pw_name) : QString();
    }
}

bool PosixDirectory::isSuperUser() const
{
    return ::geteuid() == 0;
}

std::optional<bool> RefusingAdministration::isDisabled(const QString &) { return std::nullopt; }

std::optional<Failure> RefusingAdministration::create(const AccountData &)
{
    return refused(QStringLiteral("creating a user account"));
}

std::optional<Failure> RefusingAdministration::update(const AccountData &)
{
    return refused(QStringLiteral("changing a user account"));
}

QStringList RefusingAdministration::rolesOf(const QString &) { return {}; }

} // namespace accounts
