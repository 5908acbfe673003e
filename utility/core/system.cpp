// SPDX-License-Identifier: MIT
// System: the type information, folders, names and versions.

#include "system.h"

#include "log.h"
#include "tempfolder.h"

#include "platform/com/binding.h"

#include <QStandardPaths>
#include <QSysInfo>

namespace brantel {

// Answers questions about the machine, its folders, the current user and the system version
// through a COM-style interface. The table built here on first use binds the members to slots 7 to
// 28; the property ids count down as the slots rise, while methods use a separate id range.
// Construction stores a set of replaceable backends and one version record. User and session
// requests go to the backends, version properties read the record, and folder members ask helpers
// or Qt on each call.
const com::InterfaceInfo &_System::typeInfo()
{
    using com::get;
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_System", _System::iid, {
        //                                  slot dispatch id  name               parameters
        get<&_System::TaskbarHeight>        (7,  0x68030012, "TaskbarHeight"),
        get<&_System::TempDir>              (8,  0x68030011, "TempDir"),
        get<&_System::WindowsDir>           (9,  0x68030010, "WindowsDir"),
        get<&_System::DesktopDir>           (10, 0x6803000f, "DesktopDir"),
        get<&_System::SystemDir>            (11, 0x6803000e, "SystemDir"),
        get<&_System::OfficeDir>            (12, 0x6803000d, "OfficeDir"),
        get<&_System::StartMenuDir>         (13, 0x6803000c, "StartMenuDir"),
        method<&_System::ExitWindows>       (14, 0x60030013, "ExitWindows",     {"Flag"}),
        get<&_System::ComputerName>         (15, 0x6803000b, "ComputerName"),
        get<&_System::CurrentUserName>      (16, 0x6803000a, "CurrentUserName"),
        get<&_System::ServicePackMajor>     (17, 0x68030009, "ServicePackMajor"),
        get<&_System::ServicePackMinor>     (18, 0x68030008, "ServicePackMinor"),
        get<&_System::BuildVersion>         (19, 0x68030007, "BuildVersion"),
        get<&_System::MajorVersion>         (20, 0x68030006, "MajorVersion"),
        get<&_System::MinorVersion>         (21, 0x68030005, "MinorVersion"),
        get<&_System::Platform>             (22, 0x68030004, "Platform"),
        get<&_System::Status>               (23, 0x68030003, "Status"),
        get<&_System::BeAdministrator>      (24, 0x68030002, "BeAdministrator"),
        get<&_System::BePowerUser>          (25, 0x68030001, "BePowerUser"),
        get<&_System::VersionFullName>      (26, 0x68030000, "VersionFullName"),
        method<&_System::UserExist>         (27, 0x60030015, "UserExist",       {"Name"}),
        method<&_System::CreateUser>        (28, 0x60030016, "CreateUser",      {"Name", "Password", "Disabled", "Description"}),
    }, {}};
    // clang-format on
    return info;
}

SystemBackends SystemBackends::defaults()
{
    // The values are matched by position, so their order must follow the members of
    // SystemBackends. Each call makes new backends and a new log, so System objects built by
    // default do not share them.
    return {std::make_shared<accounts::PosixDirectory>(), std::make_shared<accounts::RefusingAdministration>(),
            std::make_shared<session::RefusingControl>(), com::ComPtr<_Log>(new Log())};
}

System::System() : System(SystemBackends::defaults()) {}

// The version record is read once here, so all version members of one object answer from the same
// snapshot.
System::System(SystemBackends backends) : m_backends(std::move(backends)), m_version(readVersionRecord()) {}

qint32 System::TaskbarHeight()
{
    // No desktop here has a task bar window of the kind this measures.
    return 0;
}

// Registry's RenameKey builds the name of its temporary file from this folder and a fresh GUID.
QString System::TempDir()
{
    return temporaryFolder();
}

QString System::WindowsDir() { return windowsFolder(); }

QString System::SystemDir() { return systemFolder(); }

// Qt returns a path that may not exist yet, or an empty text when it cannot determine one.
QString System::DesktopDir()
{
    // The XDG desktop folder (user-dirs.dirs), ~/Desktop when none is set.
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString System::StartMenuDir()
{
    // Where the user's menu entries live: $XDG_DATA_HOME/applications.
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

bool System::ExitWindows(EWX Flag)
{
    // Without a session backend the answer is false and nothing is requested; otherwise the flag's
    // bits go through as given and the backend's answer is returned.
    return m_backends.session && m_backends.session->requestExit(quint32(Flag));
}

QString System::ComputerName()
{
    return QSysInfo::machineHostName();
}

QString System::CurrentUserName()
{
    // A missing directory backend gives an empty name rather than an error.
    return m_backends.directory ? m_backends.directory->effectiveUserName() : QString();
}

// The value is narrowed to a signed 16-bit number before it is widened again: 3 stays 3, but 65535
// would come out as -1.
qint32 System::ServicePackMajor() { return qint16(m_version.servicePackMajor); }
qint32 System::ServicePackMinor() { return qint16(m_version.servicePackMinor); }
qint32 System::BuildVersion() { return qint32(m_version.build); }
// Major and minor versions are texts, unlike the build number, so comparing them as texts would
// put "10" before "6".
QString System::MajorVersion() { return QString::number(m_version.major); }
QString System::MinorVersion() { return QString::number(m_version.minor); }
// The cast needs the enum's values to equal the platform numbers held in the record.
enumSystemPlatform System::Platform() { return static_cast<enumSystemPlatform>(m_version.platformId); }

enumSystemStatus System::Status()
{
    // There is no safe mode to have started in.
    return enumSystemStatus::ssNormal;
}

QString System::VersionFullName()
{
    return m_version.productName;
}

} // namespace brantel
