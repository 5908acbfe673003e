// SPDX-License-Identifier: MIT
// The script road: temp.scr written, AutoCAD's window found by caption,
// brought to the front and typed into only while it holds the focus, against
// a desktop double; what the user is told when it could not be done. (The
// road on a real display is in openinautocad_test.cpp.)

#include "main/cad/acadscriptroad.h"

#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

namespace {

using sketra::test::kGbkDrawings;
using sketra::cad::ScriptRoad;
using sketra::test::TestDir;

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
    sketra::cad::ScriptRoadOutcome open(const QString &path, bool obeys = true, bool reports = true)
    {
        auto toTop = [this, obeys, reports](quint32 w) {
            toTopCalls.push_back(w);
            if (obeys)
                desktop.focus = w;
            return reports;
        };
        return sketra::cad::openByScript(dir.path(), path, {desktop, toTop, 50});
    }
    QByteArray script() const { return sketra::test::readAll(dir.path("temp.scr")); }

    TestDir dir;
    DesktopDouble desktop;
    std::vector<quint32> toTopCalls;
};

TEST_F(ScriptRoadLogic, TheNewestAutoCadGetsEscThenTheCommand)
{
    EXPECT_EQ(open("/d/图纸/a.dwg").result, ScriptRoad::Typed);
    EXPECT_EQ(script(), QByteArray("open /d/" + kGbkDrawings + "/a.dwg\r\n"));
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
    EXPECT_EQ(open("/d/a.dwg\r\nerase all\r\n").result, ScriptRoad::PathControl);
    EXPECT_EQ(open(QString::fromUcs4(U"/d/\U0001F600.dwg")).result, ScriptRoad::PathNotInCodePage);
    const QString folder = dir.mkdir("a\rb");
    EXPECT_EQ(sketra::cad::openByScript(folder + "/", "/d/a.dwg", {desktop, [](quint32) { return true; }, 50}).result,
              ScriptRoad::FolderRefused);
    EXPECT_EQ(script(), old);
    EXPECT_TRUE(desktop.typed.empty());
}

TEST_F(ScriptRoadLogic, AScriptThatCannotBeWrittenIsNotRun)
{
    // The keys would run the script of an earlier drawing.
    const QString file = dir.write("file", "x");
    const auto outcome =
        sketra::cad::openByScript(file + "/", "/d/a.dwg", {desktop, [](quint32) { return true; }, 50});
    EXPECT_EQ(outcome.result, ScriptRoad::ScriptNotWritten);
    EXPECT_FALSE(outcome.detail.isEmpty());
    EXPECT_TRUE(desktop.typed.empty());
}

TEST(ScriptRoadMessages, TheUserIsToldWhyNothingReachedAutoCad)
{
    using sketra::cad::scriptRoadMessage;
    for (ScriptRoad r : {ScriptRoad::NotInFront, ScriptRoad::PathControl, ScriptRoad::PathNotInCodePage,
                         ScriptRoad::FolderRefused, ScriptRoad::ScriptNotWritten})
        EXPECT_TRUE(scriptRoadMessage({r, {}}).contains("AutoCAD")) << int(r);
    // The file's own error goes with it.
    EXPECT_TRUE(scriptRoadMessage({ScriptRoad::ScriptNotWritten, "Permission denied"}).endsWith("\nPermission denied"));
    // Typed, or left for the user to run: nothing to tell.
    for (ScriptRoad r : {ScriptRoad::NotTaken, ScriptRoad::Typed, ScriptRoad::NoAcadWindow})
        EXPECT_TRUE(scriptRoadMessage({r, {}}).isEmpty());
}

} // namespace
