// SPDX-License-Identifier: MIT
// Opening a drawing in a chosen release and inserting drawings as blocks:
// which instance is reached and by which road, against the recording
// stand-in registered under AutoCAD's class names; the script road once on
// a real display with openbox, against windows of ours that write down the
// keys they get.

#include "main/cad/openinautocad.h"

#include "platform/com/dispatch.h"

#ifdef SKETRA_HAVE_XCB
#include "platform/desktopwindows/xcbdesktopwindows.h"
#include "platform/windowmanager/xcbwindowmanager.h"
#endif

#include "acadrecording.h"
#include "keyrecorderwindow.h"
#include "rawnames.h"
#include "testenv.h"
#include "xserver.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using sketra::test::kGbkDrawings;
using sketra::cad::ScriptRoad;
using sketra::test::AcadCallLog;
using Running = sketra::test::RunningAcad;
using sketra::test::TestDir;

// A display without windows: the script road finds no AutoCAD there.
sketra::cad::AcadDesktop noWindows(int *connections = nullptr)
{
    // The counter goes up each time the windows are asked for, so a count of 0 proves that the
    // script road never turned to the display.
    sketra::cad::AcadDesktop d;
    d.windows = [connections] {
        if (connections)
            ++*connections;
        return std::make_unique<desktopwin::NoDesktopWindows>();
    };
    d.toTop = [](quint32) { return false; };
    return d;
}

class OpenInAutoCad : public ::testing::Test {
protected:
    // "17" is left out on purpose: 2007 is in the table of releases but counts as not installed.
    void SetUp() override { ASSERT_TRUE(sketra::test::registerAcadReleases({"14", "15", "16", "16.2"})); }

    // The calls of the log, each with the instance that received it.
    QStringList calls() const { return log.calls(); }
    // The instances that received calls, in the order they first did.
    QStringList instances() const
    {
        // A log entry starts with the instance's name up to the first blank, such as "16#" and
        // what follows it; the rest of the entry is the call.
        QStringList out;
        for (const QString &c : log.calls())
            if (!out.contains(c.section(' ', 0, 0)))
                out << c.section(' ', 0, 0);
        return out;
    }
    // Finds out the name of a running instance by reading a property and taking the name from the
    // entry this leaves. The log is cleared before and after, so call it ahead of the action under
    // test: earlier entries are lost.
    QString instanceOf(const Running &r)
    {
        log.clear();
        com::invoke(r.app(), "Visible", com::PropertyGet);
        const QString name = log.calls().value(0).section(' ', 0, 0);
        log.clear();
        return name;
    }

    TestDir dir;
    // Declared after dir because its initialiser uses dir.path(); members are built in order of
    // declaration.
    AcadCallLog log{dir.path()};
};

TEST_F(OpenInAutoCad, ANewInstanceOpensTheDrawingWithSnapsOffAndSeveralDrawingsAllowed)
{
    // 2004 requested while only 2006 runs: a new 2004 is made and driven by
    // automation; the running 2006 is left alone.
    Running acad2006("16.2");
    // Both instances may be told apart by name only, so the running one's name is taken before the
    // call and compared with the new one's below.
    const QString running = instanceOf(acad2006);
    const auto outcome = sketra::cad::OpenInAutoCAD("/d/图纸/a.dwg", 2004, dir.path(), noWindows());
    EXPECT_EQ(outcome.result, ScriptRoad::NotTaken);
    const QString i = instances().value(0);
    EXPECT_TRUE(i.startsWith("16#"));
    EXPECT_EQ(instances(), QStringList{i});
    EXPECT_NE(i, running);
    // The order counts: both variables are set to 0 before Documents.Open, and the window is shown
    // last. The full name of the active document is read first, to see whether the drawing is open
    // already. BOOL:-1 is the automation value for true.
    EXPECT_EQ(calls(), (QStringList{
                           i + " Application.ActiveDocument",
                           i + " Document.SetVariable BSTR:OSMODE I2:0",
                           i + " Document.SetVariable BSTR:SDI I2:0",
                           i + " Document.FullName",
                           i + " Application.Documents",
                           i + " Documents.Open BSTR:/d/图纸/a.dwg",
                           i + " Application.Visible= BOOL:-1",
                       }));
    // The automation road must not leave a script behind.
    EXPECT_FALSE(QFile::exists(dir.path("temp.scr")));
}

TEST_F(OpenInAutoCad, R14IsAlwaysDrivenByAutomationTheRunningOneIfThereIsOne)
{
    Running r14("14");
    const QString running = instanceOf(r14);
    // Shared by the three calls below; it has to stay 0 for all of them, as R14 never takes the
    // script road even when it is running.
    int connections = 0;
    EXPECT_EQ(sketra::cad::OpenInAutoCAD("/d/a.dwg", 14, dir.path(), noWindows(&connections)).result,
              ScriptRoad::NotTaken);
    EXPECT_EQ(instances(), QStringList{running});
    EXPECT_TRUE(calls().contains(running + " Documents.Open BSTR:/d/a.dwg"));
    // Opened already, and only the case differs.
    log.clear();
    // The same path again finds the drawing as the active document, so nothing is opened.
    // "/d/A.dwg" is opened because the comparison respects case, as file names here do.
    sketra::cad::OpenInAutoCAD("/d/a.dwg", 14, dir.path(), noWindows(&connections));
    EXPECT_FALSE(calls().join('\n').contains("Documents.Open"));
    sketra::cad::OpenInAutoCAD("/d/A.dwg", 14, dir.path(), noWindows(&connections));
    EXPECT_TRUE(calls().contains(running + " Documents.Open BSTR:/d/A.dwg"));
    EXPECT_EQ(connections, 0);
    EXPECT_FALSE(QFile::exists(dir.path("temp.scr")));
}

TEST_F(OpenInAutoCad, ARunningReleaseGetsTheScriptAndNoAutomationCall)
{
    Running acad2004("16");
    // Called for its side effect: it leaves the log empty, so whatever is found there later comes
    // from OpenInAutoCAD.
    instanceOf(acad2004);
    int connections = 0;
    const auto outcome = sketra::cad::OpenInAutoCAD("/d/图纸/a.dwg", 2004, dir.path(), noWindows(&connections));
    // No AutoCAD window on this display: the script stays for the user.
    EXPECT_EQ(outcome.result, ScriptRoad::NoAcadWindow);
    // The display was asked once, which shows that the script road was taken before it gave up for
    // want of a window.
    EXPECT_EQ(connections, 1);
    EXPECT_EQ(sketra::test::readAll(dir.path("temp.scr")), QByteArray("open /d/" + kGbkDrawings + "/a.dwg\r\n"));
    // The running instance must not be touched by automation, not even to read a property.
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(OpenInAutoCad, AReleaseNotInstalledOrOutsideTheTableDoesNothing)
{
    // Two different reasons with the same outcome: 2007 is in the table but not registered, while
    // 2003 is not in the table at all. InsertAsBlock has no result to check, so the empty log
    // speaks for it.
    EXPECT_EQ(sketra::cad::OpenInAutoCAD("/d/a.dwg", 2007, dir.path(), noWindows()).result, ScriptRoad::NotTaken);
    EXPECT_EQ(sketra::cad::OpenInAutoCAD("/d/a.dwg", 2003, dir.path(), noWindows()).result, ScriptRoad::NotTaken);
    sketra::cad::InsertAsBlock("/d/a.dwg", 2007);
    sketra::cad::InsertAsBlock("/d/a.dwg", 2003);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path("temp.scr")));
}

TEST_F(OpenInAutoCad, InsertAsBlockTriesEveryPieceThenShowsAndZooms)
{
    // The text is split at the comma, and both pieces go through the same four calls: a block is
    // added at the origin under the piece's name, then inserted there with scale 1 on each axis
    // and rotation 0. Showing and zooming happen once, after the last piece.
    sketra::cad::InsertAsBlock("a,b", 2000);
    const QString i = instances().value(0);
    EXPECT_TRUE(i.startsWith("15#"));
    const QString point = "[R8:0 R8:0 R8:0]";
    EXPECT_EQ(calls(), (QStringList{
                           i + " Application.ActiveDocument",
                           i + " Document.Blocks",
                           i + " Blocks.Add " + point + " BSTR:a",
                           i + " Document.ModelSpace",
                           i + " ModelSpace.InsertBlock " + point + " BSTR:a R8:1 R8:1 R8:1 I2:0",
                           i + " Document.Blocks",
                           i + " Blocks.Add " + point + " BSTR:b",
                           i + " Document.ModelSpace",
                           i + " ModelSpace.InsertBlock " + point + " BSTR:b R8:1 R8:1 R8:1 I2:0",
                           i + " Application.Visible= BOOL:-1",
                           i + " Application.ZoomAll",
                       }));
}

TEST_F(OpenInAutoCad, InsertAsBlockDrivesARunningInstanceByAutomationAndNeverR14)
{
    Running acad2000("15");
    const QString running = instanceOf(acad2000);
    // A running 2000 is driven directly here, whereas OpenInAutoCAD would give a running release
    // the script.
    sketra::cad::InsertAsBlock("/d/a.dwg", 2000);
    EXPECT_EQ(instances(), QStringList{running});
    EXPECT_FALSE(QFile::exists(dir.path("temp.scr")));

    log.clear();
    // R14 is registered and running, so the empty log below can only come from R14 not being
    // offered for insertion. The clear after this line drops anything that starting it may have
    // logged.
    Running r14("14");
    log.clear();
    sketra::cad::InsertAsBlock("/d/a.dwg", 14);
    EXPECT_TRUE(calls().isEmpty());
}

#ifdef SKETRA_HAVE_XCB

// Runs the whole script road with real windows and a real window manager. 2004 is requested and
// running, yet the keys go to the 2006 window, since the window is chosen by the newest release in
// the captions and not by the release asked for.
TEST(OpenInAutoCadOnScreen, With2004Running2004And2006WindowsTheNewestWindowGetsTheScript)
{
    sketra::test::XServer screen(sketra::test::XServer::Manager::Openbox);
    // Without a usable X server the test is skipped, not failed.
    if (screen.display().isEmpty())
        GTEST_SKIP() << screen.missing().toStdString();
    ASSERT_TRUE(sketra::test::registerAcadReleases({"16", "16.2"}));
    TestDir dir;
    AcadCallLog log(dir.path());
    Running acad2004("16");
    log.clear();

    // Blanks, quotes and Chinese characters in the folder test the escaping and the typing of text
    // beyond ASCII together.
    const QString folder = dir.mkdir("程序 \"甲\"") + "/";
    sketra::test::KeyRecorderWindow window2006(screen.display(), "AutoCAD 2006 - [a.dwg]", dir.path("2006.keys"));
    sketra::test::KeyRecorderWindow window2004(screen.display(), "AutoCAD 2004 - [x.dwg]", dir.path("2004.keys"));
    ASSERT_TRUE(window2006.shown() && window2004.shown());

    auto manager = wm::XcbWindowManager::open(screen.display());
    ASSERT_TRUE(manager);
    sketra::cad::AcadDesktop desktop;
    // Both callbacks capture by reference, so desktop must not be used after screen or manager is
    // gone.
    desktop.windows = [&] {
        return std::unique_ptr<desktopwin::DesktopWindows>(desktopwin::XcbDesktopWindows::open(screen.display()));
    };
    desktop.toTop = [&](quint32 w) { return manager->activate(w); };
    const auto outcome = sketra::cad::OpenInAutoCAD("/d/图纸/b.dwg", 2004, folder, desktop);
    ASSERT_EQ(outcome.result, ScriptRoad::Typed);

    EXPECT_EQ(sketra::test::readAll(folder + "temp.scr"), QByteArray("open /d/" + kGbkDrawings + "/b.dwg\r\n"));
    // Only the quotes are escaped here, as this part of the folder holds no backslash. The
    // recorder writes the escape character as <Esc> and the final carriage return as <Enter>.
    QString lispFolder = folder;
    lispFolder.replace("\"", "\\\"");
    const QString expected = "<Esc>(command \"script\" \"" + lispFolder + "temp.scr\")<Enter>";
    EXPECT_EQ(window2006.keys(expected.size()), expected);
    // The window of the requested release must get no keys at all.
    EXPECT_EQ(window2004.keys(), "");
    EXPECT_TRUE(log.calls().isEmpty());
}

#endif

} // namespace
