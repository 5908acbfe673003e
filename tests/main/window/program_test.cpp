// SPDX-License-Identifier: MIT
// The program as a user starts it: a copy of the program folder (build/bin)
// run headless, with every message box written to the prompt log instead of
// shown.

#include "hiverewrites.h"
#include "programfolder.h"
#include "rawnames.h"
#include "platform/filenames/filenames.h"
#include "platform/registry/registry.h"
#include "platform/settings/settings.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

using sketra::test::ProgramDataFiles;
using sketra::test::ProgramFiles;
using sketra::test::TestDir;
using sketra::test::programFolder;
using sketra::test::readAll;

QString u(const char16_t *s) { return QString::fromUtf16(s); }

QProcessEnvironment programEnvironment(const QString &promptLog)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SKETRA_PROMPT_LOG", promptLog);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

QString lockFile()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + "/sketra.lock";
}

QString registryFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/sketra/registry/";
}

bool waitFor(const std::function<bool()> &done, QProcess &p)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 60000 || p.state() != QProcess::Running)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Up once its window has read (and on a first run written) its settings
// and made its scaled frame in its folder.
bool startedUp(QProcess &p, const QString &folder)
{
    return waitFor([] { return readAll(registryFolder() + "user.reg").contains("OpenMode"); }, p)
        && waitFor([&folder] { return QFile::exists(folder + "/skbk.tmp"); }, p);
}

// Every name under the build's program folder, to see that a run of the
// program added none (no cache, work file or log).
QStringList namesInBuild()
{
    QStringList names;
    QDirIterator it(sketra::test::binDir(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    return names;
}

// A copy of the whole program folder: the program makes its cache, work
// files and log there, never in the build's folder.
QString wholeProgram(const TestDir &dir)
{
    return programFolder(dir, ProgramFiles + ProgramDataFiles);
}

TEST(Program, ASecondCopyIsRefusedBeforeItTouchesAnything)
{
    TestDir dir;
    const QString folder = wholeProgram(dir);
    const QStringList inBuild = namesInBuild();
    const QString log = dir.path("prompts.log");
    QProcess first;
    first.setProcessEnvironment(programEnvironment(log));
    first.start(folder + "/sketra", {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(startedUp(first, folder)) << first.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(lockFile()));

    // Held still while the second copy runs, so that whatever changes in the
    // registry can only be the second copy's doing.
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    const QByteArray userHive = readAll(registryFolder() + "user.reg");
    const QByteArray systemHive = readAll(registryFolder() + "system.reg");
    const QDateTime userTime = QFileInfo(registryFolder() + "user.reg").lastModified();
    const QDateTime systemTime = QFileInfo(registryFolder() + "system.reg").lastModified();

    QProcess second;
    second.setProcessEnvironment(programEnvironment(log));
    second.start(folder + "/sketra", {});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(readAll(log), u(u"提示|Sketra已经运行！\n").toUtf8());
    // Neither the registration nor the settings were touched by it.
    EXPECT_EQ(readAll(registryFolder() + "user.reg"), userHive);
    EXPECT_EQ(readAll(registryFolder() + "system.reg"), systemHive);
    EXPECT_EQ(QFileInfo(registryFolder() + "user.reg").lastModified(), userTime);
    EXPECT_EQ(QFileInfo(registryFolder() + "system.reg").lastModified(), systemTime);
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGCONT), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Asked to end from outside, the first closes as a user would: no work
    // file is left and the folder it showed is remembered.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    for (const char *name : {"skth.tmp", "skbk.tmp", "skpr.tmp"})
        EXPECT_FALSE(QFile::exists(folder + "/" + name)) << name;
    EXPECT_TRUE(readAll(registryFolder() + "user.reg").contains("\"LastFolder\"=\"/"));
    EXPECT_FALSE(QFile::exists(lockFile()));
    EXPECT_EQ(readAll(log), u(u"提示|Sketra已经运行！\n").toUtf8());
    // It worked in its own folder only.
    EXPECT_TRUE(QFileInfo(folder + "/ImageThumb").isDir());
    EXPECT_EQ(namesInBuild(), inBuild);
}

TEST(Program, ALockLeftByACopyThatDiedIsNoObstacle)
{
    TestDir dir;
    const QString folder = wholeProgram(dir);
    QProcess dying;
    dying.setProcessEnvironment(programEnvironment(dir.path("prompts.log")));
    dying.start(folder + "/sketra", {});
    ASSERT_TRUE(dying.waitForStarted());
    ASSERT_TRUE(startedUp(dying, folder));
    dying.kill();
    dying.waitForFinished();
    ASSERT_TRUE(QFile::exists(lockFile()));
    // The work file the dead copy left; the next one makes it again once it
    // is past the lock and up, however long a busy machine takes.
    ASSERT_TRUE(QFile::remove(folder + "/skbk.tmp"));

    QProcess next;
    next.setProcessEnvironment(programEnvironment(dir.path("prompts.log")));
    next.start(folder + "/sketra", {});
    ASSERT_TRUE(next.waitForStarted());
    ASSERT_TRUE(startedUp(next, folder)) << next.readAllStandardError().toStdString();
    next.terminate();
    ASSERT_TRUE(next.waitForFinished(60000));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(dir.path("prompts.log")));
}

TEST(Program, AFirstStartWritesEachLibrarysRegistrationOnceAndALaterStartWritesNothing)
{
    TestDir dir;
    const QString folder = programFolder(dir, ProgramFiles + ProgramDataFiles);
    const QString registry = dir.path("config/sketra/registry");
    QProcessEnvironment env = programEnvironment(dir.path("prompts.log"));
    env.insert("XDG_CONFIG_HOME", dir.mkdir("config"));  // a new user
    env.insert("SKETRA_QUIT_WHEN_IDLE", "1");
    auto start = [&] {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(folder + "/sketra", {});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    };

    sketra::test::Rewrites rewrites(registry);
    EXPECT_EQ(start(), "idle\n");
    EXPECT_EQ(rewrites.of("system.reg"), 1) << "the three libraries from their files in one rewrite";
    const reg::Registry r(registry);
    for (const char *progId : {"Brantel.Brantel", "THUMBNAIL.ThumbNailCtrl.1", "DDVueLib.DDVue"}) {
        SCOPED_TRACE(progId);
        const std::optional<QString> clsid = r.string(reg::Root::ClassesRoot, QString(progId) + "\\CLSID", {});
        ASSERT_TRUE(clsid);
        const QString server = *r.string(reg::Root::ClassesRoot, "CLSID\\" + *clsid + "\\InprocServer32", {});
        EXPECT_EQ(QFileInfo(server).absolutePath(), QFileInfo(folder).canonicalFilePath());
    }
    rewrites.of("user.reg");

    EXPECT_EQ(start(), "idle\n");
    EXPECT_EQ(rewrites.of("system.reg"), 0);
    EXPECT_EQ(rewrites.of("user.reg"), 0) << "the settings kept at closing had not changed";
    EXPECT_FALSE(QFile::exists(dir.path("prompts.log")));
}

// The libraries a drawing, a picture, a printer or a question to the
// desktop needs are loaded with the first of them, never by the start: a
// later start to the idle window loads none (as the dynamic loader reports).
TEST(Program, ALaterStartLoadsNoLibraryBeforeItsFirstUse)
{
    TestDir dir;
    const QString folder = wholeProgram(dir);
    QProcessEnvironment env = programEnvironment(dir.path("prompts.log"));
    env.insert("SKETRA_QUIT_WHEN_IDLE", "1");
    auto start = [&](const QString &loaderLog) {
        QProcess p;
        QProcessEnvironment e = env;
        if (!loaderLog.isEmpty()) {
            e.insert("LD_DEBUG", "files");
            e.insert("LD_DEBUG_OUTPUT", loaderLog);
        }
        p.setProcessEnvironment(e);
        p.start(folder + "/sketra", {});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    start({}); // the first start, which registers the libraries
    start(dir.mkdir("loader") + "/report");
    // One report for each process (the program starts none of its own here).
    QByteArray loaded;
    for (const QFileInfo &report : QDir(dir.path("loader")).entryInfoList(QDir::Files))
        loaded += readAll(report.filePath());
    ASSERT_TRUE(loaded.contains("libQt6Widgets")) << "the loader's report names what it loads";
    for (const char *library : {"libgio-2.0", "libgdal", "libMagick", "libvips", "libcups"})
        EXPECT_FALSE(loaded.contains(library)) << library;
    EXPECT_FALSE(QFile::exists(dir.path("prompts.log")));
}

TEST(Program, EitherDataFileMissingRefusesTheStart)
{
    for (const char *missing : {"skbk.bmp", "imageDB.dat"}) {
        SCOPED_TRACE(missing);
        TestDir dir;
        const QString folder = programFolder(dir, ProgramFiles + ProgramDataFiles, {missing});
        const QString log = dir.path("prompts.log");
        QProcess p;
        p.setProcessEnvironment(programEnvironment(log));
        p.start(folder + "/sketra", {});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1) << p.readAllStandardError().toStdString();
        EXPECT_EQ(readAll(log), u(u"警告|数据文件丢失！请重新安装Sketra。\n").toUtf8());
        // Nothing was made beside the program.
        EXPECT_FALSE(QFileInfo::exists(folder + "/ImageThumb"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/skbk.tmp"));
    }
}

TEST(Program, WithoutTheUtilityLibraryTheStartEndsWithAClearMessage)
{
    TestDir dir;
    // No registration left from earlier starts: the root cannot be made.
    QProcess regsvr;
    regsvr.start(sketra::test::binDir() + "regsvr", {"/u", "/s", sketra::test::binDir() + "libbrantel.so"});
    ASSERT_TRUE(regsvr.waitForFinished(60000));
    const QString folder = programFolder(dir, ProgramFiles + ProgramDataFiles, {"libbrantel.so"});
    const QString log = dir.path("prompts.log");
    QProcess p;
    p.setProcessEnvironment(programEnvironment(log));
    p.start(folder + "/sketra", {});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString line = QString::fromUtf8(readAll(log));
    EXPECT_TRUE(line.startsWith(u(u"错误|无法注册或创建工具库Brantel的对象"))) << line.toStdString();
    EXPECT_TRUE(line.contains(folder + "/libbrantel.so")) << line.toStdString();
}

// The regular files in the folder and below it, by their bytes.
QList<QByteArray> filesUnder(const QByteArray &folder)
{
    std::error_code error;
    QList<QByteArray> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder.toStdString(), error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            files << QByteArray::fromStdString(it->path().string());
    return files;
}

// Copied into a folder named in GBK (程序), the program finds its
// libraries, its data files and its frame there, by the folder's bytes,
// whether it is started in that folder or from another: it starts,
// registers its libraries from that folder, and makes the first page's
// thumbnails on the scaled frame there. The folder of the U+FFFD spelling
// beside it stays empty.
TEST(Program, StartsFromAProgramFolderNamedInGbk)
{
    using namespace sketra::test;
    struct Case {
        const char *name;
        bool inItsFolder;
    };
    for (const Case &c : {Case{"in its folder", true}, Case{"from the folder above", false}}) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        const QString folder = programFolder(dir, ProgramFiles + ProgramDataFiles, {}, textOf(kGbkProgram));
        const QByteArray folderBytes = filenames::encodeName(folder);
        const QByteArray decoy = filenames::encodeName(dir.path()) + decoyOf(kGbkProgram);
        ASSERT_EQ(::mkdir(decoy.constData(), 0755), 0);

        // The first page: a folder holding one picture.
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&png, "PNG"));
        const QString pictures = dir.mkdir("pictures");
        dir.write("pictures/a.png", png.data());
        // A new user, whose cache goes where the program's folder is.
        const QString config = dir.mkdir("config");
        settings::Store store(config + "sketra/registry");
        store.save("Halvik", "Sketra", "OpenMode", "2");
        store.save("Halvik", "Sketra", "OpenFolder", pictures);
        store.save("Halvik", "Sketra", "FilterMode", "2");

        const QString log = dir.path("prompts.log");
        const QByteArray start = c.inItsFolder ? "cd " + shellWord(folderBytes) + " && ./sketra"
                                               : "cd " + shellWord(filenames::encodeName(dir.path())) + " && ./"
                                                     + shellWord(kGbkProgram) + "/sketra";
        const ShellRun run = inBash("export XDG_CONFIG_HOME=" + shellWord(config.toUtf8()) + " SKETRA_PROMPT_LOG="
                                    + shellWord(log.toUtf8())
                                    + " QT_QPA_PLATFORM=offscreen SKETRA_QUIT_WHEN_IDLE=1; " + start);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, "idle\n");
        EXPECT_EQ(readAll(log), "");

        const reg::Registry r(config + "sketra/registry");
        const std::optional<QString> clsid = r.string(reg::Root::ClassesRoot, "Brantel.Brantel\\CLSID", {});
        ASSERT_TRUE(clsid);
        EXPECT_EQ(r.string(reg::Root::ClassesRoot, "CLSID\\" + *clsid + "\\InprocServer32", {}),
                  folder + "/libbrantel.so");
        // The picture's thumbnail, drawn on the frame (80 pixels and the
        // frame's margin), which the program read from its folder.
        const QList<QByteArray> thumbnails = filesUnder(folderBytes + "/ImageThumb");
        ASSERT_EQ(thumbnails.size(), 1);
        const QImage thumbnail = QImage::fromData(contentOf(thumbnails[0]), "BMP");
        EXPECT_EQ(thumbnail.size(), QSize(100, 100));
        EXPECT_TRUE(filesUnder(decoy).isEmpty());
    }
}

} // namespace
