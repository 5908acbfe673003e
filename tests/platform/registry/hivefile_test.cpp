// SPDX-License-Identifier: MIT
// The hive files themselves: damaged files, failed writes, writers in
// several processes and writers killed half way.

#include "registryfixture.h"

#include "platform/wholefile/writesteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using reg::Root;
namespace status = reg::status;

namespace {

const QByteArray Header = "Windows Registry Editor Version 5.00\n\n";

struct CorruptCase {
    const char *what;
    QByteArray content;
    int line;
};

const CorruptCase corruptCases[] = {
    {"no header", "[HKEY_CURRENT_USER\\A]\n", 1},
    {"empty file", "", 1},
    {"bad dword", Header + "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:xyz\n", 4},
    {"bad hex byte", Header + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,0g\n", 4},
    {"bad continued hex", Header + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\\\n  02,zz\n\n", 4},
    {"value before any section", Header + "\"x\"=\"y\"\n", 3},
    {"unterminated text", Header + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"abc\n", 4},
    {"invalid UTF-8", Header + "[HKEY_CURRENT_USER\\A]\n\n\"x\"=\"\xFF\"\n", 5},
    {"deletion line", Header + "[-HKEY_CURRENT_USER\\A]\n", 3},
    {"empty key name", Header + "[HKEY_CURRENT_USER\\\\A]\n", 3},
    {"unknown escape", Header + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"\\q\"\n", 4},
};

// Runs `body` in a child process and returns its exit code.
template <class Body>
int inChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST_F(RegistryTest, DamagedHiveIsReportedAndSetAsideNotOverwritten)
{
    for (const CorruptCase &c : corruptCases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        dir.write("registry/user.reg", c.content);
        reg::Registry r(folder);

        EXPECT_FALSE(r.keyExists(Root::CurrentUser, "A"));
        EXPECT_EQ(r.lastStatus(), status::RegistryCorrupt);
        EXPECT_TRUE(r.lastError().contains(QString("user.reg:%1:").arg(c.line))) << r.lastError().toStdString();

        const QStringList aside = QDir(folder).entryList({"user.reg.corrupt-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(sketra::test::readAll(folder + "/" + aside[0]), c.content);
        EXPECT_FALSE(QFile::exists(userHive()));

        // The next write starts an empty hive; the damaged file stays as it was.
        ASSERT_EQ(r.setString(Root::CurrentUser, "New", "v", "1"), 0);
        EXPECT_EQ(listing(reg::Registry(folder), Root::CurrentUser, ""),
                  QStringList({"\\New", "\\New : \"v\" = 1/3100" "0000"}));
        EXPECT_EQ(sketra::test::readAll(folder + "/" + aside[0]), c.content);
    }
}

TEST_F(RegistryTest, WriteThatFindsADamagedHiveFailsWithoutWriting)
{
    const QByteArray damaged = Header + "[HKEY_LOCAL_MACHINE\\A]\n\"x\"=what\n";
    dir.write("registry/system.reg", damaged);
    EXPECT_EQ(registry.setString(Root::LocalMachine, "A", "y", "2"), status::RegistryCorrupt);
    EXPECT_TRUE(registry.lastError().contains("system.reg:4")) << registry.lastError().toStdString();
    EXPECT_FALSE(QFile::exists(systemHive()));
    const QStringList aside = QDir(folder).entryList({"system.reg.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(sketra::test::readAll(folder + "/" + aside[0]), damaged);

    // A second damaged file in the same second gets a name of its own.
    dir.write("registry/system.reg", damaged + "x");
    EXPECT_FALSE(registry.keyExists(Root::LocalMachine, "A"));
    EXPECT_EQ(QDir(folder).entryList({"system.reg.corrupt-*"}, QDir::Files).size(), 2);
}

TEST_F(RegistryTest, FailedWriteLeavesTheOldHiveIntact)
{
    ASSERT_EQ(registry.setString(Root::CurrentUser, "Keep", "v", "old"), 0);
    const QByteArray before = sketra::test::readAll(userHive());

    // The child may not make files larger than the hive is now, so writing
    // the new hive fails half way.
    const int rc = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(before.size() + 16), rlim_t(before.size() + 16)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        reg::Registry r(folder);
        const long status = r.setString(Root::CurrentUser, "Keep", "big", QString(4000, 'x'));
        return status == status::RegistryIoFailed && r.lastError().contains("user.reg") ? 0 : 1;
    });
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(sketra::test::readAll(userHive()), before);
    EXPECT_EQ(filesInFolder(), QStringList({"user.reg", "user.reg.lock"}));
    EXPECT_EQ(registry.string(Root::CurrentUser, "Keep", "v"), "old");
    EXPECT_FALSE(registry.valueExists(Root::CurrentUser, "Keep", "big"));
}

TEST_F(RegistryTest, FolderThatCannotExistFailsCleanly)
{
    const QString file = dir.write("file", "content");
    reg::Registry r(file + "/sub");
    EXPECT_FALSE(r.keyExists(Root::CurrentUser, "A"));
    EXPECT_TRUE(r.subKeys(Root::CurrentUser, "").isEmpty());
    EXPECT_EQ(r.createKey(Root::CurrentUser, "A"), status::RegistryIoFailed);
    EXPECT_TRUE(r.lastError().contains(file + "/sub")) << r.lastError().toStdString();
    EXPECT_EQ(r.setString(Root::LocalMachine, "A", "v", "x"), status::RegistryIoFailed);
    EXPECT_EQ(sketra::test::readAll(file), "content");
}

TEST_F(RegistryTest, WritersInSeveralProcessesLoseNoUpdate)
{
    constexpr int Children = 4;
    constexpr int Writes = 30;
    registry.createKey(Root::CurrentUser, "Shared");

    // All children wait on one pipe, so they start writing together.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> pids;
    for (int c = 0; c < Children; ++c) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            char byte;
            (void)read(gate[0], &byte, 1);
            reg::Registry r(folder);
            for (int i = 0; i < Writes; ++i) {
                if (r.setDword(Root::CurrentUser, "Shared", QString("c%1-%2").arg(c).arg(i), i) != 0)
                    _exit(1);
            }
            _exit(0);
        }
        pids.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : pids) {
        int st = 0;
        waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    }

    const reg::Registry fresh(folder);
    const QStringList names = fresh.valueNames(Root::CurrentUser, "Shared");
    EXPECT_EQ(names.size(), Children * Writes);
    for (int c = 0; c < Children; ++c)
        for (int i = 0; i < Writes; ++i)
            EXPECT_EQ(fresh.dword(Root::CurrentUser, "Shared", QString("c%1-%2").arg(c).arg(i)), quint32(i));
}

namespace {

// The hive's hidden temporaries in the registry folder.
QStringList hiveTemporaries(const QString &folder)
{
    return QDir(folder).entryList({".user.reg.*", ".system.reg.*"}, QDir::Files | QDir::Hidden);
}

} // namespace

// Settings written by a process killed (kill -9) at random points, 64
// times, half of them on the road a file system without unnamed files
// takes: the hive is whole after every kill, and the next start leaves no
// temporary of it (each of them a whole copy of the hive).
TEST_F(RegistryTest, WritersKilledAtRandomLeaveAWholeHiveAndTheNextStartNoTemporary)
{
    // A hive of some size, as a user's settings grow.
    reg::Changes many;
    for (int i = 0; i < 400; ++i)
        many.setString(Root::CurrentUser, "Software\\Many", QString("value %1").arg(i), QString(100, u'x'));
    ASSERT_EQ(registry.apply(many), status::Success);
    ASSERT_GT(QFileInfo(userHive()).size(), 40000);

    int kills = 0;
    int temporaries[2] = {0, 0}; // left on the named road, on the unnamed one
    for (int round = 0; round < 64; ++round) {
        SCOPED_TRACE(round);
        const bool unnamed = round % 2 == 0;
        int marks[2];
        ASSERT_EQ(pipe(marks), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(marks[0]);
            wholefile::setUnnamedAllowed(unnamed);
            reg::Registry r(folder);
            for (int i = 0;; ++i) {
                if (r.setString(Root::CurrentUser, "Software\\Kills", "n", QString::number(i)) != status::Success
                    || write(marks[1], "w", 1) != 1)
                    _exit(1);
            }
        }
        close(marks[1]);
        // A write or two done, then the kill lands anywhere in the next.
        char mark;
        for (int i = 0; i < 1 + round % 2; ++i)
            ASSERT_EQ(read(marks[0], &mark, 1), 1);
        usleep(useconds_t(QRandomGenerator::global()->bounded(3000)));
        kill(writer, SIGKILL);
        int st = 0;
        ASSERT_EQ(waitpid(writer, &st, 0), writer);
        close(marks[0]);
        ASSERT_TRUE(WIFSIGNALED(st)) << "the writer failed on its own";
        ++kills;

        const reg::Registry fresh(folder);
        EXPECT_TRUE(fresh.string(Root::CurrentUser, "Software\\Kills", "n").has_value());
        EXPECT_EQ(fresh.lastStatus(), status::Success) << fresh.lastError().toStdString();
        EXPECT_EQ(fresh.valueNames(Root::CurrentUser, "Software\\Many").size(), 400);
        temporaries[unnamed] += int(hiveTemporaries(folder).size());
        // The next start.
        reg::Registry(folder).removeLeftovers();
        EXPECT_EQ(hiveTemporaries(folder), QStringList());
    }
    EXPECT_EQ(kills, 64);
    std::printf("temporaries left by 32 kills without unnamed files: %d, with them: %d\n", temporaries[0],
                temporaries[1]);
}

// A write killed before its content has a name leaves nothing, where the
// file system has unnamed files; without them its temporary goes at the
// next change of the hive, as at the next start.
TEST_F(RegistryTest, AWriteKilledBeforeItsHiveIsNamedLeavesNothingOrNothingTheNextChangeKeeps)
{
    ASSERT_EQ(registry.setString(Root::CurrentUser, "A", "v", "old"), status::Success);
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed);
        const int code = inChild([&] {
            wholefile::setUnnamedAllowed(unnamed);
            wholefile::setStepHook([](wholefile::Step step) {
                if (step == wholefile::Step::Filled)
                    raise(SIGKILL);
            });
            reg::Registry(folder).setString(Root::CurrentUser, "A", "v", "new");
            return 0;
        });
        EXPECT_EQ(code, 128 + SIGKILL);
        EXPECT_EQ(registry.string(Root::CurrentUser, "A", "v"), "old");
        EXPECT_EQ(hiveTemporaries(folder).size(), unnamed ? 0 : 1);
        ASSERT_EQ(registry.setString(Root::CurrentUser, "B", "v", "x"), status::Success);
        EXPECT_EQ(hiveTemporaries(folder), QStringList());
    }
}
