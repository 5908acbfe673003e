// SPDX-License-Identifier: MIT
// System: folders, names and versions of this machine; administrators, power
// users and accounts through recording doubles; the end of the session.

#include "utility/core/log.h"
#include "utility/core/registry.h"
#include "utility/core/system.h"

#include "platform/codepage/codepage.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

using brantel::EWX;
using brantel::System;
using sketra::test::TestDir;
using sketra::test::readAll;

// Checks System in two ways: as built by default, against the environment, uname and the id
// program, and as built by the SystemTest fixture, with doubles for accounts, administration and
// session plus a real log. FakeDirectory says who exists and who is asking, the recording doubles
// keep what System hands on, and the log file shows how failures are reported. Tests set the
// public fields of the doubles before a call and read them after it. The Office test at the end
// uses real files and the registry instead.
class FakeDirectory final : public accounts::Directory {
public:
    bool userExists(const QString &name) const override { return users.contains(name); }
    QStringList groupsOf(const QString &user) const override
    {
        asked << user;
        // Only the current user has groups here; a question about another name gets an empty list,
        // so asking for the wrong user shows up as a missing right.
        return user == me ? groups : QStringList{};
    }
    QString effectiveUserName() const override { return me; }
    bool isSuperUser() const override { return superUser; }

    QString me = QStringLiteral("drafter");
    QStringList users{QStringLiteral("drafter")};
    QStringList groups;
    bool superUser = false;
    mutable QStringList asked;
};

// Records every change it is asked for and answers as told.
class RecordingAdministration final : public accounts::Administration {
public:
    // An account that was never entered answers false, not an empty optional. Whether an account
    // exists is therefore told by FakeDirectory::users, not by this answer.
    std::optional<bool> isDisabled(const QString &name) override { return disabled.value(name); }
    std::optional<accounts::Failure> create(const accounts::AccountData &a) override
    {
        // Kept before the answer is given, so an attempt that is told to fail is recorded too.
        created.push_back(a);
        return failure;
    }
    std::optional<accounts::Failure> update(const accounts::AccountData &a) override
    {
        updated.push_back(a);
        return failure;
    }
    QStringList rolesOf(const QString &name) override { return roles.value(name); }

    QHash<QString, bool> disabled;
    QHash<QString, QStringList> roles;
    // Empty means success; once set, create and update both fail with it.
    std::optional<accounts::Failure> failure;
    std::vector<accounts::AccountData> created;
    std::vector<accounts::AccountData> updated;
};

class RecordingSession final : public session::Control {
public:
    bool requestExit(quint32 flags) override
    {
        requests.push_back(flags);
        return true;
    }
    std::vector<quint32> requests;
};

class SystemTest : public ::testing::Test {
protected:
    SystemTest()
    {
        log = com::ComPtr<brantel::Log>(new brantel::Log());
        // path() is cut by its last character to give the log its folder; report() later reads
        // BrantelLib.log from there.
        log->setPath(dir.path().chopped(1));
    }
    com::ComPtr<System> make()
    {
        // Each call builds a new System over the same doubles, so a test may change a double and
        // make another System without losing what was recorded.
        return com::ComPtr<System>(new System({directory, admin, session, com::ComPtr<brantel::_Log>(log.get())}));
    }
    // The log is written in the ANSI code page, so its bytes must be decoded before they are
    // compared with Chinese text.
    QString report() const { return codepage::fromAnsi(readAll(dir.path("BrantelLib.log"))); }

    // Declared before the log, so it is destroyed after the fixture has let go of the log that
    // writes into this folder.
    TestDir dir;
    com::ComPtr<brantel::Log> log;
    std::shared_ptr<FakeDirectory> directory = std::make_shared<FakeDirectory>();
    std::shared_ptr<RecordingAdministration> admin = std::make_shared<RecordingAdministration>();
    std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>();
};

TEST(System, FixedAnswersOfThisPlatform)
{
    com::ComPtr<System> s(new System());
    EXPECT_EQ(s->Platform(), brantel::enumSystemPlatform::VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(s->Status(), brantel::enumSystemStatus::ssNormal);
    EXPECT_EQ(s->TaskbarHeight(), 0);
    EXPECT_EQ(s->ServicePackMajor(), 0);
    EXPECT_EQ(s->ServicePackMinor(), 0);
    // Stand-ins that name no folder of the program.
    EXPECT_EQ(s->WindowsDir(), "/usr");
    EXPECT_EQ(s->SystemDir(), "/usr/bin");
}

TEST(System, FoldersOfTheUser)
{
    com::ComPtr<System> s(new System());
    // The expected texts are built from environment variables, which must be set when the test
    // runs. Only the temporary folder ends in a slash.
    EXPECT_EQ(s->TempDir(), qEnvironmentVariable("TMPDIR") + "/");
    EXPECT_EQ(s->StartMenuDir(), qEnvironmentVariable("XDG_DATA_HOME") + "/applications");
    EXPECT_EQ(s->DesktopDir(), qEnvironmentVariable("HOME") + "/Desktop");

    // The desktop the user chose in the XDG user folders.
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs";
    QFile f(dirs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // $HOME is written literally; System has to replace it with the home folder.
    f.write("XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    f.close();
    // The same object gave the default a moment ago, so the setting has to be read at each call
    // and not kept.
    EXPECT_EQ(s->DesktopDir(), qEnvironmentVariable("HOME") + "/桌面");
    // Left in place, this file would change DesktopDir for tests that run later in the same
    // environment.
    QFile::remove(dirs);
}

TEST(System, NamesAndVersionOfThisMachine)
{
    com::ComPtr<System> s(new System());
    QProcess id;
    id.start("id", {"-un"});
    ASSERT_TRUE(id.waitForFinished());
    EXPECT_EQ(s->CurrentUserName(), QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed());

    struct utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_EQ(s->ComputerName(), QString::fromLocal8Bit(names.nodename));
    // Parsing has its own table test below; here it only supplies the expected numbers for
    // whatever kernel runs the test.
    const brantel::VersionRecord v = brantel::versionFromRelease(QString::fromLocal8Bit(names.release));
    EXPECT_EQ(s->MajorVersion(), QString::number(v.major));
    EXPECT_EQ(s->MinorVersion(), QString::number(v.minor));
    EXPECT_EQ(s->BuildVersion(), qint32(v.build));
    EXPECT_FALSE(s->VersionFullName().isEmpty());
}

TEST(System, VersionFromTheKernelRelease)
{
    struct Case { const char *release; quint32 major, minor, build; };
    // clang-format off
    const Case cases[] = {
        {"6.1.0-18-amd64",                      6, 1,  0},
        {"5.15.133.1-microsoft-standard-WSL2",  5, 15, 133},
        {"4.19",                                4, 19, 0},
        {"3",                                   3, 0,  0},
        {"",                                    0, 0,  0},
        {"generic",                             0, 0,  0},
        {"99999999999.2.3",                     0xFFFFFFFF, 2, 3},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.release);
        const brantel::VersionRecord v = brantel::versionFromRelease(QString::fromLatin1(c.release));
        EXPECT_EQ(v.major, c.major);
        EXPECT_EQ(v.minor, c.minor);
        EXPECT_EQ(v.build, c.build);
        // The platform is 2 whatever the release says, even for an empty one; it is the value of
        // VER_PLATFORM_WIN32_NT.
        EXPECT_EQ(v.platformId, 2u);
    }
}

TEST_F(SystemTest, AdministratorsBySuperuserOrGroup)
{
    // Being superuser is enough without a group. Otherwise one of sudo, wheel or admin must be
    // among the groups, spelled exactly so, at whatever position it stands.
    struct Case { const char *what; bool superUser; QStringList groups; bool admin; };
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("group%1").arg(i);
    QStringList manyThenSudo = many;
    manyThenSudo.insert(25, "sudo"); // far past the 21st group
    // clang-format off
    const Case cases[] = {
        {"superuser",                 true,  {},                        true},
        {"sudo",                      false, {"drafter", "sudo"},       true},
        {"wheel",                     false, {"wheel"},                 true},
        {"admin",                     false, {"users", "admin"},        true},
        {"sudo as the 26th of 31",    false, manyThenSudo,              true},
        {"many ordinary groups",      false, many,                      false},
        {"names differ in case",      false, {"Sudo", "WHEEL"},         false},
        {"no groups",                 false, {},                        false},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        directory->superUser = c.superUser;
        directory->groups = c.groups;
        EXPECT_EQ(make()->BeAdministrator(), c.admin);
    }
}

TEST_F(SystemTest, PowerUsersByRole)
{
    auto s = make();
    EXPECT_FALSE(s->BePowerUser());
    // The roles change under one and the same System, so the answer has to come from the
    // administration at each call. Only the full role name counts: Users alone is not enough.
    admin->roles["drafter"] = QStringList{"Users"};
    EXPECT_FALSE(s->BePowerUser());
    admin->roles["drafter"] = QStringList{"Users", "Power Users"};
    EXPECT_TRUE(s->BePowerUser());
    // The default administration knows no roles.
    EXPECT_FALSE(com::ComPtr<System>(new System())->BePowerUser());
}

TEST_F(SystemTest, UserExistAsksThePasswordDatabase)
{
    auto s = make();
    EXPECT_TRUE(s->UserExist("drafter"));
    EXPECT_FALSE(s->UserExist("nobody-here"));

    // Built without doubles, this one asks the real machine, where root exists; an empty name is
    // no user.
    com::ComPtr<System> real(new System());
    EXPECT_TRUE(real->UserExist("root"));
    EXPECT_TRUE(real->UserExist(real->CurrentUserName()));
    EXPECT_FALSE(real->UserExist("no-such-user-sketra"));
    EXPECT_FALSE(real->UserExist(""));
}

TEST_F(SystemTest, CreateUserMakesANewAccount)
{
    // The directory lists only drafter, so checker is unknown and goes to create, not update.
    EXPECT_TRUE(make()->CreateUser("checker", "secret", true, "校对"));
    ASSERT_EQ(admin->created.size(), 1u);
    EXPECT_EQ(admin->created[0].name, "checker");
    EXPECT_EQ(admin->created[0].password, "secret");
    EXPECT_TRUE(admin->created[0].disabled);
    EXPECT_EQ(admin->created[0].description, "校对");
    EXPECT_TRUE(admin->updated.empty());
}

TEST_F(SystemTest, CreateUserLeavesADisabledAccountAlone)
{
    admin->disabled["drafter"] = true;
    // The answer is true although nothing is changed: for a disabled account the new password,
    // flag and description are all dropped without a failure.
    EXPECT_TRUE(make()->CreateUser("drafter", "new", false, "changed"));
    EXPECT_TRUE(admin->created.empty());
    EXPECT_TRUE(admin->updated.empty());
}

TEST_F(SystemTest, CreateUserOverwritesAnEnabledAccount)
{
    admin->disabled["drafter"] = false;
    // The account exists and is enabled, so it is updated with all the given values; the true here
    // disables it.
    EXPECT_TRUE(make()->CreateUser("drafter", "new", true, "changed"));
    ASSERT_EQ(admin->updated.size(), 1u);
    EXPECT_EQ(admin->updated[0].password, "new");
    EXPECT_TRUE(admin->updated[0].disabled);
    EXPECT_EQ(admin->updated[0].description, "changed");
    EXPECT_TRUE(admin->created.empty());
}

TEST_F(SystemTest, AFailedCreateUserIsReportedNotRaised)
{
    admin->failure = accounts::Failure{-2147022672, "ADs", "帐户已存在"};
    EXPECT_FALSE(make()->CreateUser("checker", "x", false, ""));
    // Only the end is compared, since the log may hold text ahead of this entry. The number
    // appears as a signed decimal, followed by the message and the source of the Failure.
    EXPECT_TRUE(report().endsWith(
        QStringLiteral("\r\n错误发生在BrantelLib.ModuleFTP.CreateUser\r\n错误号:-2147022672\r\n错误信息:帐户已存在错误源:ADs\r\n\r\n")))
        << report().toStdString();
}

TEST_F(SystemTest, TheDefaultAdministrationRefusesEveryChange)
{
    // The real refusing administration replaces the recording one. Checker is unknown and drafter
    // exists, so both the create and the update path are refused, each leaving one entry in the
    // log.
    com::ComPtr<System> s(new System({directory, std::make_shared<accounts::RefusingAdministration>(), session,
                                      com::ComPtr<brantel::_Log>(log.get())}));
    EXPECT_FALSE(s->CreateUser("checker", "x", false, ""));
    EXPECT_FALSE(s->CreateUser("drafter", "x", false, ""));
    EXPECT_EQ(report().count("错误发生在BrantelLib.ModuleFTP.CreateUser"), 2);
}

// A change that this system does not let the library make reads in the
// report as the platform's "access denied", with what was refused.
TEST_F(SystemTest, ARefusedChangeIsReportedAsAccessDenied)
{
    struct Case {
        std::shared_ptr<accounts::Administration> administration;
        const char *name;
        QString tail;
    };
    // A null administration is a valid argument too: CreateUser then fails with a report of its
    // own instead of using the pointer.
    const Case cases[] = {
        {nullptr, "checker", "错误号:5\r\n错误信息:no account administration错误源:accounts"},
        {std::make_shared<accounts::RefusingAdministration>(), "checker",
         "错误号:5\r\n错误信息:creating a user account is not offered on this system错误源:accounts"},
        {std::make_shared<accounts::RefusingAdministration>(), "drafter",
         "错误号:5\r\n错误信息:changing a user account is not offered on this system错误源:accounts"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tail.toStdString());
        com::ComPtr<System> s(new System({directory, c.administration, session, com::ComPtr<brantel::_Log>(log.get())}));
        EXPECT_FALSE(s->CreateUser(c.name, "x", false, ""));
        // All cases write to one log, so the end of the file is the entry of the case at hand.
        EXPECT_TRUE(report().endsWith("\r\n错误发生在BrantelLib.ModuleFTP.CreateUser\r\n" + c.tail + "\r\n\r\n"))
            << report().toStdString();
    }
}

TEST_F(SystemTest, ExitWindowsHandsTheRequestOn)
{
    auto s = make();
    EXPECT_TRUE(s->ExitWindows(EWX::Ewx_LogOff));
    // The enum is cast to numbers to join two flags. They must reach the session as one request,
    // not as two.
    EXPECT_TRUE(s->ExitWindows(static_cast<EWX>(qint32(EWX::Ewx_ShutDown) | qint32(EWX::Ewx_Force))));
    EXPECT_EQ(session->requests, (std::vector<quint32>{session::LogOff, session::ShutDown | session::Force}));
    // By default nothing ends the session.
    EXPECT_FALSE(com::ComPtr<System>(new System())->ExitWindows(EWX::Ewx_ReBoot));
}

TEST(SystemOffice, TheFirstInstallRootThatHoldsAnInstallation)
{
    TestDir dir;
    // Sparse files: the size counts, the disk is not used.
    auto sized = [&](const QString &relative, qint64 bytes) {
        // A failed assertion in here leaves only the lambda, not the test, which would go on with
        // the file missing or too small.
        QFile f(dir.write(relative));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(bytes));
    };
    const qint64 limit = 20480LL * 1024;
    // The two files add up to 10485760 + 10485761 = 20971521 bytes, one more than the limit, and
    // lie in different subfolders. The folder passes only if sizes are summed over the whole tree.
    sized("office9/a/b/big.dll", limit / 2);
    sized("office9/c/other.dll", limit / 2 + 1);
    // Exactly the limit is not enough; a folder has to hold more.
    sized("office10/exactly.dll", limit);
    sized("office12/huge.dll", limit * 2);
    QFile::link(dir.path("office10"), dir.path("office10/loop")); // a loop is neither followed nor counted

    com::ComPtr<brantel::Registry> r(new brantel::Registry());
    auto installRoot = [&](int version, const QString &path) {
        r->WriteValue(brantel::HKey::HKEY_LOCAL_MACHINE,
                      QStringLiteral("SOFTWARE\\Microsoft\\Office\\%1.0\\Common\\InstallRoot").arg(version), "Path",
                      brantel::RegType::REG_SZ, com::Variant(path));
    };
    com::ComPtr<System> s(new System());
    EXPECT_EQ(s->OfficeDir(), "");

    // Version 8 names a folder that does not exist, 10 only reaches the limit, and 12 is the first
    // to exceed it. Version 13 would pass as well but comes later, so office12 is the answer.
    installRoot(8, dir.path("missing"));
    installRoot(10, dir.path("office10"));
    installRoot(12, dir.path("office12"));
    installRoot(13, dir.path("office9"));
    EXPECT_EQ(s->OfficeDir(), dir.path("office12"));
    // Version 9 now comes before 12 and passes by one byte. The same System must notice it, so the
    // earlier answer may not be kept.
    installRoot(9, dir.path("office9"));
    EXPECT_EQ(s->OfficeDir(), dir.path("office9"));

    // Removes the keys again, because the test relies on finding no Office entry when it starts.
    r->DeleteKey(brantel::HKey::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Office");
}

} // namespace
