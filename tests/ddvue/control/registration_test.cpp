// SPDX-License-Identifier: MIT
// libddvue.so as the program and a shell meet it: registered with regsvr,
// created by ProgID, driven from comcall without a window.

#include "testenv.h"
#include "toolrun.h"
#include "viewertest.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using sketra::test::TestDir;
namespace viewer = sketra::test::viewer;

using sketra::test::tool;
using sketra::test::ToolRun;

QString library() { return sketra::test::libraryPath("libddvue.so"); }

// Resolves only while the library is registered, so a test that creates the control by this name
// runs regsvr first.
const QString progId = QStringLiteral("DDVueLib.DDVue");

// Each test starts and ends unregistered, even when an earlier run broke off before its TearDown.
// The tool's result is dropped, so having nothing to unregister fails no test.
class Registration : public ::testing::Test {
protected:
    void SetUp() override { tool("regsvr", {"/u", "/s", library()}); }
    void TearDown() override { tool("regsvr", {"/u", "/s", library()}); }
};

TEST_F(Registration, TheTypeLibraryListsTheOperationsAndEvents)
{
    // Read from the library's path, with no registration: SetUp has just removed it.
    const ToolRun dump = tool("comcall", {"--dump", library()});
    ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
    // Ids are in hexadecimal: CancelLoad's 0x3c is 60.
    const QStringList expected = {
        "_DDDVue -1 0x00000001 method LoadFile",      "_DDDVue -1 0x00000002 method ClearView",
        "_DDDVue -1 0x00000008 method ZoomIn",        "_DDDVue -1 0x00000009 method ZoomOut",
        "_DDDVue -1 0x00000015 method SaveAsDwg",     "_DDDVue -1 0x00000016 method SaveAsDxf",
        "_DDDVue -1 0x00000024 method SaveAsBmp",     "_DDDVue -1 0x00000025 method ClientToDrawing",
        "_DDDVue -1 0x00000027 method SaveAsDwf",     "_DDDVue -1 0x0000002a method SetMode",
        "_DDDVue -1 0x00000031 method Print",         "_DDDVue -1 0x0000003c method CancelLoad",
        "_DDDVue -1 0x0000003d get EntitiesLeftOut",  "_DDDVueEvents -1 0x00000001 method MouseMove",
        "_DDDVueEvents -1 0x00000002 method MouseDown",
    };
    // The whole list is compared in order, so an operation added, lost, renumbered or moved fails
    // here. Skipping empty parts keeps the final newline from counting as an entry.
    EXPECT_EQ(dump.out.split('\n', Qt::SkipEmptyParts), expected);
}

TEST_F(Registration, ADrawingLoadedAndSavedAsBmpFromAShell)
{
    EXPECT_EQ(tool("comcall", {progId, "ClearView"}).code, 1); // not registered yet
    ASSERT_EQ(tool("regsvr", {"/s", library()}).code, 0);
    TestDir dir;
    const QString drawing = viewer::fixture("r2000_1arc.dwg");
    // Checked only now, so that the registration steps above run on machines without fixtures too.
    if (drawing.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    // One comcall carries all three calls, because the loaded drawing lives only as long as the
    // process that holds it.
    const ToolRun run =
        tool("comcall", {progId, "LoadFile", drawing, ";", "SetMode", "2", ";", "SaveAsBmp", dir.path("arc.bmp")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QImage image(dir.path("arc.bmp"));
    EXPECT_EQ(image.size(), QSize(800, 600));
    // A blank picture would have the right size too; the ink shows that the arc was drawn.
    EXPECT_GT(viewer::inkPixels(image), 100);

    // The same file loaded in the run above, so the failure is that of SaveAsDwg. It has to reach
    // the shell as an exit code and a message, and leave no file behind.
    const ToolRun refused = tool("comcall", {progId, "LoadFile", drawing, ";", "SaveAsDwg", dir.path("a.dwg"), "16"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.startsWith("error 0x8004000A DDVue: ")) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.path("a.dwg")));
}

// A tool run with the dynamic loader's report of every process it starts
// written to `report`.PID; the tool's own process id is returned.
qint64 runReported(const QString &program, const QStringList &arguments, const QString &report)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The loader reports each file it loads and adds the process id to the output name. Child
    // processes inherit both variables, so each writes a report of its own.
    environment.insert("LD_DEBUG", "files");
    environment.insert("LD_DEBUG_OUTPUT", report);
    process.setProcessEnvironment(environment);
    process.start(sketra::test::binDir() + program, arguments);
    if (!process.waitForStarted(60000))
        return -1;
    // Taken while the process runs: QProcess gives 0 once it has finished.
    const qint64 pid = process.processId();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // ASSERT macros need a void function, so the failure is recorded here and -1 makes the
        // caller's own assertion stop the test.
        ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
        return -1;
    }
    return pid;
}

// GDAL is the reader program's: the control's process neither links nor
// loads it, not when it registers or creates the control, nor when it shows
// a DXF. The dynamic loader's own report of each process says so.
TEST_F(Registration, GdalIsLoadedByTheReaderProgramOnly)
{
    TestDir dir;
    const qint64 registering = runReported("regsvr", {"/s", library()}, dir.path("reg"));
    ASSERT_GT(registering, 0);
    const QByteArray registration = sketra::test::readAll(dir.path(QStringLiteral("reg.%1").arg(registering)));
    // A missing or empty report would pass the libgdal check below, so the report must first prove
    // itself.
    ASSERT_TRUE(registration.contains("libddvue.so")) << "no loader report of the registration";
    EXPECT_FALSE(registration.contains("libgdal"));

    const QString drawing = dir.write("made.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n"
                                                  " 11\n100\n 21\n50\n  0\nENDSEC\n  0\nEOF\n");
    const qint64 pid = runReported(
        "comcall", {progId, "ClearView", ";", "LoadFile", drawing, ";", "SaveAsBmp", dir.path("made.bmp")}, dir.path("ld"));
    ASSERT_GT(pid, 0);
    // Ink proves that the DXF was really read and shown, not just that the calls returned.
    EXPECT_GT(viewer::inkPixels(QImage(dir.path("made.bmp"))), 100);
    const QString own = dir.path(QStringLiteral("ld.%1").arg(pid));
    const QByteArray host = sketra::test::readAll(own);
    ASSERT_TRUE(host.contains("libddvue.so")) << "no loader report of the host";
    EXPECT_FALSE(host.contains("libgdal"));
    // Someone read the drawing: the reader program, with GDAL.
    QByteArray others;
    for (const QString &name : QDir(dir.path({})).entryList({"ld.*"}, QDir::Files))
        if (dir.path(name) != own)
            others += sketra::test::readAll(dir.path(name));
    // Without this the test would also pass if no process used GDAL.
    EXPECT_TRUE(others.contains("libgdal"));
}

} // namespace
