// SPDX-License-Identifier: MIT
// System: who the user is and what the user may do; local accounts.

#include "system.h"

#include "errorreport.h"

#include <array>

namespace brantel {

namespace {

// Membership of any of these groups lets a user act as the administrator.
constexpr std::array<const char16_t *, 3> kAdministratorGroups{u"sudo", u"wheel", u"admin"};

// The role, lower-cased, that makes a power user.
constexpr char16_t kPowerUsers[] = u"power users";

} // namespace

bool System::BeAdministrator()
{
    const accounts::Directory *d = m_backends.directory.get();
    if (!d)
        return false;
    if (d->isSuperUser())
        return true;
    // Every group of the user counts, however many there are.
    const QStringList groups = d->groupsOf(d->effectiveUserName());
    for (const char16_t *admin : kAdministratorGroups)
        if (groups.contains(QString::fromUtf16(admin)))
            return true;
    return false;
}

bool System::BePowerUser()
{
    if (!m_backends.administration)
        return false;
    for (const QString &role : m_backends.administration->rolesOf(CurrentUserName()))
        if (role.toLower() == QStringView(kPowerUsers))
            return true;
    return false;
}

bool System::UserExist(const QString &Name)
{
    return m_backends.directory && m_backends.directory->userExists(Name);
}

bool System::CreateUser(const QString &Name, const QString &Password, bool Disabled, const QString &Description)
{
    accounts::Administration *admin = m_backends.administration.get();
    const accounts::AccountData account{Name, Password, Disabled, Description};
    std::optional<accounts::Failure> failure;
    if (!admin) {
        failure = accounts::Failure{accounts::AccessDenied, QStringLiteral("accounts"),
                                    QStringLiteral("no account administration")};
    } else if (UserExist(Name)) {
        // A disabled account is left exactly as it is.
        if (admin->isDisabled(Name).value_or(false))
            return true;
        failure = admin->update(account);
    } else {
        failure = admin->create(account);
    }
    if (!failure)
        return true;
    const CaughtError error{failure->number, failure->source, failure->description};
    if (m_backends.reportLog)
        m_backends.reportLog->Append(errorReport(ReportingMember::SystemCreateUser, error), error.number);
    return false;
}

} // namespace brantel
