// SPDX-License-Identifier: MIT
#pragma once

#include "ilog.h"
#include "iregistry.h"
#include "isystem.h"
#include "systemversion.h"

#include "platform/accounts/accounts.h"
#include "platform/session/session.h"

#include <memory>

namespace brantel {

// What System asks the machine through; tests give doubles.
struct SystemBackends {
    std::shared_ptr<const accounts::Directory> directory;
    std::shared_ptr<accounts::Administration> administration;
    std::shared_ptr<session::Control> session;
    // Receives CreateUser's error report.
    com::ComPtr<_Log> reportLog;

    // The password and group databases; account changes, roles and the end
    // of the session refused; the library's own log.
    static SystemBackends defaults();
};

// The machine and its user. Folders and versions in system.cpp, users and
// accounts in system_users.cpp, the Office folder in system_office.cpp.
class System final : public com::Dispatch<_System> {
public:
    static constexpr com::Guid clsid = com::guid("{9048cac7-c86b-4003-b02b-61af94a5635c}");

    System();
    explicit System(SystemBackends backends);

    // Fixed stand-ins for the Windows folder and its system folder. They name
    // no folder of this program: never build a program's path from them.
    static QString windowsFolder() { return QStringLiteral("/usr"); }
    static QString systemFolder() { return QStringLiteral("/usr/bin"); }

    qint32 TaskbarHeight() override;
    QString TempDir() override;
    QString WindowsDir() override;
    QString DesktopDir() override;
    QString SystemDir() override;
    QString OfficeDir() override;
    QString StartMenuDir() override;
    bool ExitWindows(EWX Flag) override;
    QString ComputerName() override;
    QString CurrentUserName() override;
    qint32 ServicePackMajor() override;
    qint32 ServicePackMinor() override;
    qint32 BuildVersion() override;
    QString MajorVersion() override;
    QString MinorVersion() override;
    enumSystemPlatform Platform() override;
    enumSystemStatus Status() override;
    bool BeAdministrator() override;
    bool BePowerUser() override;
    QString VersionFullName() override;
    bool UserExist(const QString &Name) override;
    bool CreateUser(const QString &Name, const QString &Password, bool Disabled, const QString &Description) override;

private:
    SystemBackends m_backends;
    const VersionRecord m_version;
    ComPtr<_Registry> m_registry; // created on first use
};

} // namespace brantel
