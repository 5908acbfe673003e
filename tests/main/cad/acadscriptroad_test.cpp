// The script road: temp.scr written, AutoCAD's window found by caption,
// brought to the front and typed into only while it holds the focus. Against
// a desktop double, and once on a real display with openbox against windows
// of ours that write down the keys they get.

#include "main/cad/acadscriptroad.h"

#include "platform/windowmanager/windowmanager.h"

#ifdef SKETRA_HAVE_XCB
#include "platform/desktopwindows/xcbdesktopwindows.h"
#include "platform/windowmanager/xcbwindowmanager.h"
#endif

#include "testenv.h"
#include "keyrecorderwindow.h"
#include "xserver.h"

#include <gtest/gtest.h>

namespace {

using sketra::ScriptRoad;
using sketra::test::TestDir;

const std::vector<qint16> kYears{2000, 2002, 2004, 2005, 2006, 2007, 2008, 2009};

// Windows, a focus that the "window manager" moves when it obeys, and what
// was typed into which window.
class DesktopDouble final : public desktopwin::DesktopWindows {
public:
    std::vector<desktopwin::TopLevelWindow> windows;
    quint32 focus = 0;
    std::vector<std::pair<quint32, QString>> typed;

    std::vector<desktopwin::TopLevelWindow> topLevelWindows() override { return windows; }
    quint32 focusedWindow() override { return focus; }
    bool typeText(QStringView text) override
    {
        typed.emplace_back(focus, text.toString());
        return true;
    }
};

class ScriptRoadLogic : public ::testing::Test {
protected:
    ScriptRoadLogic()
    {
        desktop.windows = {{1, "图纸 - 记事本"}, {4, "AutoCAD 2004 - [x.dwg]"}, {6, "AutoCAD 2006 - [a.dwg]"}};
        desktop.focus = 1;
    }
    sketra::ScriptRoadOutcome open(const QString &path, bool obeys = true, bool reports = true)
    {
        auto toTop = [this, obeys, reports](quint32 w) {
            toTopCalls.push_back(w);
            if (obeys)
                desktop.focus = w;
            return reports;
        };
        return sketra::openByScript(dir.path(), path, {desktop, toTop, kYears, 50});
    }
    QByteArray script() const { return sketra::test::readAll(dir.path("temp.scr")); }

    TestDir dir;
    DesktopDouble desktop;
    std::vector<quint32> toTopCalls;
};

TEST_F(ScriptRoadLogic, TheNewestAutoCadGetsEscThenTheCommand)
{
    EXPECT_EQ(open("/d/图纸/a.dwg").result, ScriptRoad::Typed);
    EXPECT_EQ(script(), QByteArray("open /d/\xcd\xbc\xd6\xbd/a.dwg\r\n"));
    EXPECT_EQ(toTopCalls, std::vector<quint32>{6});
    const std::vector<std::pair<quint32, QString>> typed{
        {6, "\x1b"}, {6, "(command \"script\" \"" + dir.path() + "temp.scr\")\r"}};
    EXPECT_EQ(desktop.typed, typed);
}

TEST_F(ScriptRoadLogic, NoAutoCadWindowWritesTheScriptAndTypesNothing)
{
    desktop.windows = {{1, "图纸 - 记事本"}};
    EXPECT_EQ(open("/d/a.dwg").result, ScriptRoad::NoAcadWindow);
    EXPECT_EQ(script(), QByteArray("open /d/a.dwg\r\n"));
    EXPECT_TRUE(toTopCalls.empty());
    EXPECT_TRUE(desktop.typed.empty());
}

TEST_F(ScriptRoadLogic, NothingIsTypedUnlessAutoCadHoldsTheFocus)
{
    // The window manager refused, or said it obliged and did not.
    EXPECT_EQ(open("/d/a.dwg", true, false).result, ScriptRoad::NotInFront);
    desktop.focus = 1;
    EXPECT_EQ(open("/d/a.dwg", false, true).result, ScriptRoad::NotInFront);
    EXPECT_TRUE(desktop.typed.empty());
}

TEST_F(ScriptRoadLogic, RefusedPathsWriteNothingAndTypeNothing)
{
    const QByteArray old = "open /d/old.dwg\r\n";
    dir.write("temp.scr", old);
    EXPECT_EQ(open("/d/a.dwg\r\nerase all\r\n").result, ScriptRoad::PathRefused);
    EXPECT_EQ(open(QString::fromUcs4(U"/d/\U0001F600.dwg")).result, ScriptRoad::PathRefused);
    const QString folder = dir.mkdir("a\rb");
    EXPECT_EQ(sketra::openByScript(folder + "/", "/d/a.dwg", {desktop, [](quint32) { return true; }, kYears, 50}).result,
              ScriptRoad::FolderRefused);
    EXPECT_EQ(script(), old);
    EXPECT_TRUE(desktop.typed.empty());
}

TEST_F(ScriptRoadLogic, AScriptThatCannotBeWrittenIsNotRun)
{
    // The keys would run the script of an earlier drawing.
    const QString file = dir.write("file", "x");
    const auto outcome =
        sketra::openByScript(file + "/", "/d/a.dwg", {desktop, [](quint32) { return true; }, kYears, 50});
    EXPECT_EQ(outcome.result, ScriptRoad::ScriptNotWritten);
    EXPECT_FALSE(outcome.detail.isEmpty());
    EXPECT_TRUE(desktop.typed.empty());
}

#ifdef SKETRA_HAVE_XCB

TEST(ScriptRoadOnScreen, TheAutoCad2006WindowReceivesEscTheCommandAndEnter)
{
    sketra::test::XServer screen(sketra::test::XServer::Manager::Openbox);
    if (screen.display().isEmpty())
        GTEST_SKIP() << screen.missing().toStdString();
    TestDir dir;
    const QString folder = dir.mkdir("程序 \"甲\"") + "/";
    sketra::test::KeyRecorderWindow acad2006(screen.display(), "AutoCAD 2006 - [a.dwg]", dir.path("2006.keys"));
    sketra::test::KeyRecorderWindow acad2004(screen.display(), "AutoCAD 2004 - [x.dwg]", dir.path("2004.keys"));
    ASSERT_TRUE(acad2006.shown() && acad2004.shown());

    auto desktop = desktopwin::XcbDesktopWindows::open(screen.display());
    auto manager = wm::XcbWindowManager::open(screen.display());
    ASSERT_TRUE(desktop && manager);
    const auto toTop = [&](quint32 w) { return manager->activate(w); };
    const auto outcome = sketra::openByScript(folder, "/d/图纸/b.dwg", {*desktop, toTop, kYears});
    ASSERT_EQ(outcome.result, ScriptRoad::Typed);

    EXPECT_EQ(sketra::test::readAll(folder + "temp.scr"), QByteArray("open /d/\xcd\xbc\xd6\xbd/b.dwg\r\n"));
    QString lispFolder = folder;
    lispFolder.replace("\"", "\\\"");
    const QString expected = "<Esc>(command \"script\" \"" + lispFolder + "temp.scr\")<Enter>";
    EXPECT_EQ(acad2006.keys(expected.size()), expected);
    EXPECT_EQ(acad2004.keys(), "");
}

#endif

} // namespace
