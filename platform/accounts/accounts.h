// SPDX-License-Identifier: MIT
#pragma once
// Local user accounts: what the password and group databases say, and the
// changes that only an account administrator may make.
//
// Reading is honest (getpwnam, getgrouplist). Changing accounts is not
// something a desktop program should do by itself on Linux, so the default
// administration refuses every change and knows no roles; tests put a
// recording double in its place, so no test ever creates an account.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace accounts {

// The number of a change refused for want of the right to make it: the
// platform's "access denied", what an unprivileged caller is given.
inline constexpr qint32 AccessDenied = 5;

// Why a change was not made.
struct Failure {
    qint32 number = 0;
    QString source;
    QString description;
};

// What an account should look like after a change.
struct AccountData {
    QString name;
    QString password;
    bool disabled = false;
    QString description;
};

// The local password and group databases, read-only.
class Directory {
public:
    virtual ~Directory() = default;
    virtual bool userExists(const QString &name) const = 0;
    // Every group the user belongs to, the primary one included, by name;
    // empty for an unknown user.
    virtual QStringList groupsOf(const QString &user) const = 0;
    // The name of the process's effective user; empty when it has none.
    virtual QString effectiveUserName() const = 0;
    // True when the process runs with the superuser's identity.
    virtual bool isSuperUser() const = 0;
};

class PosixDirectory final : public Directory {
public:
    bool userExists(const QString &name) const override;
    QStringList groupsOf(const QString &user) const override;
    QString effectiveUserName() const override;
    bool isSuperUser() const override;
};

// Creating and changing accounts, and the roles an administrator gives them
// (what other systems call local groups such as "Power Users").
class Administration {
public:
    virtual ~Administration() = default;
    // nullopt when the state cannot be told.
    virtual std::optional<bool> isDisabled(const QString &name) = 0;
    // nullopt when the change was made.
    virtual std::optional<Failure> create(const AccountData &account) = 0;
    virtual std::optional<Failure> update(const AccountData &account) = 0;
    virtual QStringList rolesOf(const QString &name) = 0;
};

// Makes no change and knows no roles.
class RefusingAdministration final : public Administration {
public:
    std::optional<bool> isDisabled(const QString &name) override;
    std::optional<Failure> create(const AccountData &account) override;
    std::optional<Failure> update(const AccountData &account) override;
    QStringList rolesOf(const QString &name) override;
};

} // namespace accounts
