// SPDX-License-Identifier: MIT
// The program within a desktop session, started from a copy of its folder:
// a start without a runtime folder says nothing, the end of the session
// (SIGTERM) with a dialog open closes it as the user would, and what a run
// that was killed left half done is settled, or taken away, at the next
// start.

#include "main/browser/thumbnailcache.h"
#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "platform/desktopwindows/desktopwindows.h"
#include "platform/filenames/filenames.h"
#include "platform/registry/registry.h"
#include "platform/settings/settings.h"
#include "platform/sqlite/database.h"
#include "platform/wholefile/writesteps.h"
#include "programfolder.h"
#include "testenv.h"
#include "xserver.h"

#ifdef SKETRA_HAVE_XCB
#include "platform/desktopwindows/xcbdesktopwindows.h"
#include "platform/windowmanager/xcbconnection.h"
#include "platform/windowmanager/xcbwindowmanager.h"
#endif

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sketra {
namespace {

using test::ProgramDataFiles;
using test::ProgramFiles;
using test::readAll;
using test::TestDir;

QProcessEnvironment programEnvironment(const TestDir &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SKETRA_PROMPT_LOG", dir.path("prompts.log"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Runs the program until it is up and idle, and closes it; its output on
// the standard error.
QByteArray startAndQuit(const QString &folder, QProcessEnvironment env)
{
    env.insert("SKETRA_QUIT_WHEN_IDLE", "1");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(folder + "/sketra", {});
    EXPECT_TRUE(p.waitForFinished(240000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), "idle\n");
    return p.readAllStandardError();
}

// Waits until `done`, while the program runs and the time allows; a
// failure that names the step that did not happen otherwise.
testing::AssertionResult waitFor(const char *step, const std::function<bool()> &done, QProcess &p,
                                 const QDeadlineTimer &deadline)
{
    while (!done()) {
        if (p.state() != QProcess::Running)
            return testing::AssertionFailure() << step << ": the program ended first, with code " << p.exitCode()
                                               << "\n" << p.readAllStandardError().toStdString();
        if (deadline.hasExpired())
            return testing::AssertionFailure() << step << ": not within the test's time";
        QThread::msleep(50);
    }
    return testing::AssertionSuccess();
}

// What remains of the test's time, for Qt's waits.
int remaining(const QDeadlineTimer &deadline)
{
    return int(std::max<qint64>(deadline.remainingTime(), 0));
}

TEST(Session, AStartWithOrWithoutARuntimeFolderSaysNothing)
{
    TestDir dir;
    const QString folder = test::programFolder(dir, ProgramFiles + ProgramDataFiles);
    QProcessEnvironment env = programEnvironment(dir);
    EXPECT_EQ(startAndQuit(folder, env), "");

    // A session without one (su, cron): a private folder in the temporary
    // folder, as Qt would make it, and not a word about it.
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", dir.mkdir("tmp"));
    EXPECT_EQ(startAndQuit(folder, env), "");
    struct stat st{};
    QDir made(dir.path("tmp"));
    const QStringList runtimes = made.entryList({"runtime-*"}, QDir::Dirs);
    ASSERT_EQ(runtimes.size(), 1);
    ASSERT_EQ(::stat(QFile::encodeName(made.filePath(runtimes[0])).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(QFile::exists(dir.path("prompts.log")));
}

// ---- The end of the session ---------------------------------------------------------------

#ifdef SKETRA_HAVE_XCB

std::optional<desktopwin::TopLevelWindow> windowCaptioned(desktopwin::DesktopWindows &desktop, const QString &caption)
{
    for (const desktopwin::TopLevelWindow &w : desktop.topLevelWindows())
        if (w.caption == caption)
            return w;
    return std::nullopt;
}

// Whether a window is of the given type (_NET_WM_WINDOW_TYPE_...): what
// tells the splash from the window, which carry the same caption. A window
// that has gone is of no type.
class WindowTypes {
public:
    explicit WindowTypes(const QByteArray &display) : m_x(wm::XcbConnection::open(display)) {}
    explicit operator bool() const { return bool(m_x); }

    bool is(xcb_window_t window, const char *type)
    {
        return m_x->property(window, m_x->atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 8).contains(m_x->atom(type));
    }

private:
    std::unique_ptr<wm::XcbConnection> m_x;
};

TEST(Session, TheEndOfTheSessionWithADialogOpenClosesItAndTheProgramAsTheUserWould)
{
    // However long a busy machine takes to get through each step, within
    // the test's time limit: a step that never happens is named rather
    // than cut off by the time limit.
    const QDeadlineTimer within(240000);
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty())
        GTEST_SKIP() << "no xdotool to press keys";
    test::XServer screen(test::XServer::Manager::Openbox);
    if (screen.display().isEmpty())
        GTEST_SKIP() << screen.missing().toStdString();
    auto desktop = desktopwin::XcbDesktopWindows::open(screen.display());
    ASSERT_TRUE(desktop);

    TestDir dir;
    const QString folder = test::programFolder(dir, ProgramFiles + ProgramDataFiles);
    QProcessEnvironment env = programEnvironment(dir);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromLatin1(screen.display()));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(folder + "/sketra", {});
    ASSERT_TRUE(program.waitForStarted());
    const QString registryFolder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/sketra/registry";
    // The splash carries the window's caption and is told by its type. On a
    // busy machine it may come and go before the window manager has listed
    // it at all; the manager takes windows in the order they were asked
    // for, so once the window is listed and no splash is, the splash has
    // closed and the start-up is over.
    WindowTypes types(screen.display());
    ASSERT_TRUE(types);
    std::optional<desktopwin::TopLevelWindow> main;
    ASSERT_TRUE(waitFor(
        "the main window showing once the splash has gone",
        [&] {
            main.reset();
            bool splashShown = false;
            for (const desktopwin::TopLevelWindow &w : desktop->topLevelWindows()) {
                if (w.caption != "Sketra")
                    continue;
                if (types.is(w.id, "_NET_WM_WINDOW_TYPE_SPLASH"))
                    splashShown = true;
                else if (types.is(w.id, "_NET_WM_WINDOW_TYPE_NORMAL"))
                    main = w;
            }
            return main && !splashShown;
        },
        program, within));
    ASSERT_TRUE(QFile::exists(folder + "/skbk.tmp"));
    auto manager = wm::XcbWindowManager::open(screen.display());
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->activate(main->id));
    ASSERT_TRUE(desktopwin::waitForFocus(*desktop, main->id, remaining(within))) << "the main window took no focus";

    // The options dialog (Ctrl+E), modal over the window.
    QProcess key;
    QProcessEnvironment keyEnv = QProcessEnvironment::systemEnvironment();
    keyEnv.insert("DISPLAY", QString::fromLatin1(screen.display()));
    key.setProcessEnvironment(keyEnv);
    key.start(xdotool, {"key", "ctrl+e"});
    ASSERT_TRUE(key.waitForFinished(remaining(within))) << "xdotool did not press Ctrl+E";
    ASSERT_EQ(key.exitCode(), 0) << key.readAllStandardError().toStdString();
    ASSERT_TRUE(waitFor(
        "the options dialog showing at Ctrl+E", [&] { return windowCaptioned(*desktop, "设置").has_value(); },
        program, within));
    // A value the window keeps at closing, stored otherwise meanwhile.
    settings::Store store(registryFolder);
    ASSERT_TRUE(store.save("Halvik", "Sketra", "PreWidth", "2500"));

    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(remaining(within))) << "the program did not end at SIGTERM";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Closed as the user closes it: the work files are gone, and the
    // settings the window keeps at closing were stored.
    EXPECT_FALSE(QFile::exists(folder + "/skbk.tmp"));
    const QString width = settings::Store(registryFolder).get("Halvik", "Sketra", "PreWidth");
    EXPECT_NE(width, "2500");
    EXPECT_GE(width.toInt(), 2200);
    // The dialog's own settings were not taken: it was closed, not accepted.
    EXPECT_FALSE(QFile::exists(dir.path("prompts.log"))) << readAll(dir.path("prompts.log")).toStdString();
}

#endif

// ---- What a killed run left ----------------------------------------------------------------

TEST(Session, WhatAKilledRunLeftIsSettledAtTheNextStart)
{
    TestDir dir;
    const QString folder = test::programFolder(dir, ProgramFiles + ProgramDataFiles);
    const QString catalogue = folder + "/imageDB.dat";
    const QString drawings = dir.mkdir("图纸");
    // A rename that happened on disk before its record moved, and a copy
    // whose temporary stayed behind.
    const QString renamed = dir.write("图纸/新.dwg", "drawing");
    const QString temporary = dir.write("图纸/.sketra-5eed.part", "half");
    const QString foreign = dir.write("图纸/.sketra-notes.txt", "not ours");
    {
        catalogue::Catalogue c(catalogue);
        c.writeRecord(drawings + "旧.dwg", {{catalogue::Column::Fid, 1},
                                            {catalogue::Column::Fname, drawings + "旧.dwg"},
                                            {catalogue::Column::F1, "张工"}});
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(renamed).constData(), &st), 0);
        catalogue::Journal(c).open({{catalogue::JournalEntry::Kind::Rename, drawings + "旧.dwg", renamed, {},
                                     catalogue::FileId{quint64(st.st_dev), quint64(st.st_ino)}},
                                    {catalogue::JournalEntry::Kind::Folder, drawings, {}, {}, {}}});
    }

    EXPECT_EQ(startAndQuit(folder, programEnvironment(dir)), "");

    catalogue::Catalogue c(catalogue);
    const std::optional<catalogue::Record> record = c.find(renamed);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[catalogue::Column::F1], "张工");
    EXPECT_FALSE(c.find(drawings + "旧.dwg"));
    EXPECT_TRUE(catalogue::Journal(c).entries().isEmpty());
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_TRUE(QFile::exists(foreign));
}

// Runs `write` in a child process that is killed (kill -9) once its
// content is written and before it has its name, on a file system without
// unnamed files: what a run killed there leaves.
void killedBeforeItsName(const std::function<void()> &write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        wholefile::setUnnamedAllowed(false);
        wholefile::setStepHook([](wholefile::Step step) {
            if (step == wholefile::Step::Filled)
                ::raise(SIGKILL);
        });
        write();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
}

// The hidden names in a folder, by their bytes.
QByteArrayList hiddenIn(const QByteArray &folder)
{
    QByteArrayList out;
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *e = ::readdir(d)) {
            const QByteArray name(e->d_name);
            if (name.startsWith('.') && name != "." && name != "..")
                out << name;
        }
        ::closedir(d);
    }
    return out;
}

// Runs killed while they wrote the settings and while they stored a
// thumbnail into a cache folder named in GBK bytes: the next start leaves
// no temporary of theirs beside the hive or in the cache (those of the
// cache once no other run can still be writing them), and the settings
// read whole.
TEST(Session, WhatRunsKilledAsTheyWroteLeftBesideTheSettingsAndInTheCacheGoesAtTheNextStart)
{
    TestDir dir;
    const QString folder = test::programFolder(dir, ProgramFiles + ProgramDataFiles);
    QProcessEnvironment env = programEnvironment(dir);
    env.insert("XDG_CONFIG_HOME", dir.mkdir("config"));
    const QString registryFolder = dir.path("config/sketra/registry");
    EXPECT_EQ(startAndQuit(folder, env), "");

    const QString cacheFolder = folder + "/ImageThumb/" + ThumbnailCache::folderName(filenames::toText("/\xB2\xE2/")) + "/";
    ASSERT_TRUE(ThumbnailCache::ensureFolder(cacheFolder));
    const QByteArray cacheBytes = filenames::encodeName(cacheFolder);
    // (A second write of the settings would take the first one's temporary
    // away itself, under the hive's lock.)
    killedBeforeItsName([&] { settings::Store(registryFolder).save("Halvik", "Sketra", "LastFolder", "/killed/"); });
    for (int i = 0; i < 2; ++i) {
        killedBeforeItsName([&] {
            ThumbnailCache::storeBytes("BM" + QByteArray(5000, 'x'),
                                       cacheFolder + filenames::toText("1#2006-12-27 93015#\xB2.dwg#1#80.bmp"));
        });
    }
    const QByteArray registryBytes = QFile::encodeName(registryFolder);
    ASSERT_EQ(hiddenIn(registryBytes).size(), 1);
    const QByteArrayList halfStored = hiddenIn(cacheBytes);
    ASSERT_EQ(halfStored.size(), 2);
    // Written ten minutes ago: no other run can still be at it.
    for (const QByteArray &name : halfStored) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (cacheBytes + name).constData(), times, 0), 0);
    }

    QProcess p;
    p.setProcessEnvironment(env);
    p.start(folder + "/sketra", {});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(waitFor(
        "the start taking away what the killed runs left in the cache", [&] { return hiddenIn(cacheBytes).isEmpty(); },
        p, QDeadlineTimer(60000)));
    EXPECT_TRUE(hiddenIn(cacheBytes).isEmpty());
    EXPECT_TRUE(hiddenIn(registryBytes).isEmpty());
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(240000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(hiddenIn(registryBytes).isEmpty());
    const reg::Registry registry(registryFolder);
    const std::optional<reg::Snapshot> user = registry.snapshot(reg::Root::CurrentUser);
    EXPECT_TRUE(user) << registry.lastError().toStdString();
    EXPECT_NE(settings::Store(registry).get("Halvik", "Sketra", "LastFolder"), "/killed/");
    EXPECT_FALSE(QFile::exists(dir.path("prompts.log")));
}

TEST(Session, AnOlderCatalogueIsBroughtUpToDateAtTheStartWithEveryRow)
{
    TestDir dir;
    const QString folder = test::programFolder(dir, ProgramFiles + ProgramDataFiles, {"imageDB.dat"});
    {
        // The catalogue as the first releases shipped it, with a record.
        sqlite::Database db = sqlite::Database::open(folder + "/imageDB.dat", sqlite::OpenMode::Create);
        db.execute("CREATE TABLE dwc (Fid INTEGER, F1 TEXT, F2 TEXT, F3 TEXT, F4 TEXT, F5 TEXT, F6 TEXT, F7 TEXT,"
                   " F8 TEXT, F9 TEXT, F10 TEXT, FPath TEXT, Fname TEXT, F11 TEXT);"
                   "CREATE INDEX dwc_Fname ON dwc (Fname);"
                   "INSERT INTO dwc (Fid, Fname, F1) VALUES (1, '/srv/图纸/a.dwg', '李工');");
    }
    EXPECT_EQ(startAndQuit(folder, programEnvironment(dir)), "");
    catalogue::Catalogue c(folder + "/imageDB.dat");
    EXPECT_EQ(c.find("/srv/图纸/a.dwg").value()[catalogue::Column::F1], "李工");
    EXPECT_TRUE(catalogue::Journal(c).entries().isEmpty());  // the journal is there now
}

TEST(Session, ACatalogueOfAnotherShapeIsRefusedWithAClearMessageAndLeftAsItWas)
{
    TestDir dir;
    const QString folder = test::programFolder(dir, ProgramFiles + ProgramDataFiles, {"imageDB.dat"});
    const QString file = folder + "/imageDB.dat";
    {
        sqlite::Database db = sqlite::Database::open(file, sqlite::OpenMode::Create);
        db.execute("CREATE TABLE dwc (Fid INTEGER, Designer TEXT, Fname TEXT);"
                   "INSERT INTO dwc VALUES (1, '王工', '/srv/a.dwg');");
    }
    const QByteArray before = readAll(file);
    QProcess p;
    p.setProcessEnvironment(programEnvironment(dir));
    p.start(folder + "/sketra", {});
    ASSERT_TRUE(p.waitForFinished(240000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(readAll(dir.path("prompts.log"))),
              "错误|imageDB.dat: 数据文件中的表“dwc”与本版本Sketra的结构不同, 无法自动转换。数据文件没有被改动。\n");
    EXPECT_EQ(readAll(file), before);
}

} // namespace
} // namespace sketra
