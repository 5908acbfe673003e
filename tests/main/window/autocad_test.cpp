// SPDX-License-Identifier: MIT
// The main window's AutoCAD items and the desktop's programs, on a real
// window: the items follow the releases registered at each click on a
// drawing, the per-release keys reach AutoCAD (the recording stand-in), the
// user hears when AutoCAD could not be brought to the front, and a
// double-clicked file that is not a drawing goes to its type's program.

#include "main/window/formbrowser.h"
#include "platform/shell/desktop.h"

#include "acadrecording.h"
#include "recordingviewer.h"
#include "windowfixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using test::AcadCallLog;
using test::registerAcadReleases;

// Fixture for the tests below. The two paths stay empty until startOnADrawing() has run, so a test
// that reads them calls it first.
class AutoCadTest : public test::WindowTest {
protected:
    // Starts on a folder of a drawing and a text file and clicks the drawing.
    void startOnADrawing()
    {
        // Both files are on disk before start(), so the first listing can already hold them;
        // clickOn() finds a row only if the model has it.
        drawing = dir.write("drawings/a.dwg", "not a drawing");
        text = dir.write("drawings/b.txt", "text");
        start();
        clickOn(drawing);
    }
    // Searches from the last row upwards and ends at -1 when the path is not listed. The ASSERT
    // then leaves this helper but not the calling test, which runs on with the failure recorded.
    void clickOn(const QString &path)
    {
        int row = list(0).model().rowCount() - 1;
        while (row >= 0 && list(0).model().path(row) != path)
            --row;
        ASSERT_GE(row, 0) << path.toStdString();
        // itemClick() is called directly, with no mouse event before it, so the selection and the
        // current index are set by hand first to match what a real click leaves behind.
        select(0, {row});
        list(0).view()->setCurrentIndex(list(0).model().index(row, 0));
        parts->lists.itemClick(path);
    }

    QString drawing;
    QString text;
};

// The per-release items of a bar that are shown, in the bar's order.
QStringList shownReleaseItems(const controls::SmartUI &bar)
{
    // The closing digits are required: "mnuInsertBlock2004" matches, while the group's own key
    // "mnuInsertBlock" does not.
    static const QRegularExpression perRelease("^(mnu|tbr|drp)(OpenCadR|InsertBlock)\\d+$");
    QStringList out;
    for (const QString &key : bar.keys())
        if (perRelease.match(key).hasMatch() && bar.tool(key)->isVisible())
            out << key;
    return out;
}

// Looks at the group entries, which are judged by being enabled, where the release items are
// judged by being visible. Note the spelling: the group is "OpenCAD", its items begin with
// "OpenCadR".
QStringList enabledGroups(const controls::SmartUI &bar, const char *prefix)
{
    QStringList out;
    for (const char *group : {"OpenCAD", "InsertBlock"})
        if (bar.tool(QString(prefix) + group)->isEnabled())
            out << QString(prefix) + group;
    return out;
}

TEST_F(AutoCadTest, EachClickOnADrawingShowsExactlyTheReleasesRegisteredThen)
{
    struct Case {
        QStringList suffixes;
        const char *code;
        QStringList shown;   // by the item's name: "OpenCadR14", "InsertBlock2004"
        QStringList groups;  // "OpenCAD", "InsertBlock"
    };
    // The rows run in order on one window, so each also proves that the items of the row before
    // are gone: "17" has to take away what "14" and "16" showed. Release 14 brings an open item
    // but no insert item, 17.1 brings nothing in this window, and with 14 and 16 together the code
    // is that of 16.
    const Case cases[] = {
        {{}, "", {}, {}},
        {{"14"}, "140", {"OpenCadR14"}, {"OpenCAD"}},
        {{"17.1"}, "", {}, {}},
        {{"14", "16"}, "160", {"OpenCadR2004", "OpenCadR14", "InsertBlock2004"}, {"OpenCAD", "InsertBlock"}},
        {{"17"}, "170", {"OpenCadR2007", "InsertBlock2007"}, {"OpenCAD", "InsertBlock"}},
        // Removed while the program runs: gone at the next click.
        {{}, "", {}, {}},
    };
    // Begins with no release registered, so an item seen later cannot be left over from the start.
    ASSERT_TRUE(registerAcadReleases({}));
    startOnADrawing();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.suffixes.join(' ').toStdString());
        ASSERT_TRUE(registerAcadReleases(c.suffixes));
        // The registration has just changed behind the window's back; this click is what has to
        // make the bars follow it.
        clickOn(drawing);
        for (auto [prefix, bar] : {std::pair{"mnu", &form->menus()}, std::pair{"tbr", &form->toolbar()},
                                   std::pair{"drp", &form->popup()}}) {
            SCOPED_TRACE(prefix);
            // The expected names are built per bar: "OpenCadR14" becomes "mnuOpenCadR14",
            // "tbrOpenCadR14" and "drpOpenCadR14". The lists are compared in order, so the
            // sequence of the items counts too.
            QStringList shown, groups;
            for (const QString &name : c.shown)
                shown << prefix + name;
            for (const QString &name : c.groups)
                groups << prefix + name;
            EXPECT_EQ(shownReleaseItems(*bar), shown);
            EXPECT_EQ(enabledGroups(*bar, prefix), groups);
        }
        EXPECT_EQ(parts->commands.CheckAutoCAD(), c.code);
    }
    // Any other file: both groups off, whatever is registered.
    ASSERT_TRUE(registerAcadReleases({"16"}));
    // Release 16 would switch both groups on for a drawing, as the cases above show, so their
    // being off here comes from the file's type.
    clickOn(text);
    EXPECT_TRUE(enabledGroups(form->menus(), "mnu").isEmpty());
    EXPECT_TRUE(enabledGroups(form->toolbar(), "tbr").isEmpty());
    EXPECT_TRUE(enabledGroups(form->popup(), "drp").isEmpty());
}

TEST_F(AutoCadTest, EveryPlaceOfAReleaseOpensOrInsertsTheCurrentDrawingThere)
{
    // Two releases are registered and the cases use both, opening in 16 and inserting in 15, so a
    // call that reached the wrong one would show in the instance's prefix.
    ASSERT_TRUE(registerAcadReleases({"15", "16"}));
    AcadCallLog log(dir.path());
    startOnADrawing();
    const QString path = "BSTR:" + drawing;
    const QString open = "Documents.Open " + path;
    // The block goes to the origin (0, 0, 0) with a scale of 1 on each axis and a rotation of 0.
    const QString insert = "ModelSpace.InsertBlock [R8:0 R8:0 R8:0] " + path + " R8:1 R8:1 R8:1 I2:0";
    struct Case {
        controls::SmartUI *bar;
        const char *key;
        const char *instance;  // of the class reached
        QString call;
    };
    const Case cases[] = {
        {&form->menus(), "mnuOpenCadR2004", "16#", open},
        {&form->toolbar(), "tbrOpenCadR2004", "16#", open},
        {&form->popup(), "drpOpenCadR2004", "16#", open},
        {&form->menus(), "mnuInsertBlock2000", "15#", insert},
        {&form->toolbar(), "tbrInsertBlock2000", "15#", insert},
        {&form->popup(), "drpInsertBlock2000", "15#", insert},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Without this, calls.first() below would still be a call of the case before.
        log.clear();
        click(*c.bar, c.key);
        const QStringList calls = log.calls();
        ASSERT_FALSE(calls.isEmpty());
        // A log line begins with the instance called, up to the first space. The expected call has
        // to stand under the same instance as the first call, not just somewhere in the log.
        const QString i = calls.first().section(' ', 0, 0);
        EXPECT_TRUE(i.startsWith(c.instance));
        EXPECT_TRUE(calls.contains(i + " " + c.call));
        EXPECT_TRUE(form->isEnabled());
    }
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

// The viewer offers every release, 2008 and 2009 too, and checks them once,
// when it loads; its items hand AutoCAD the drawing it shows.
TEST_F(AutoCadTest, TheViewerOffersTheReleasesRegisteredWhenItLoadsAndReachesThem)
{
    // One recorder serves all viewers of this test: the maker below wraps this same object each
    // time it is asked for a control.
    const auto recorder = com::make<test::RecordingViewer>();
    AcadCallLog log(dir.path());
    struct Case {
        QStringList suffixes;
        QStringList shown;   // by the item's name in the viewer's menu
        QStringList groups;  // "OpenCAD", "InsertBlock"
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{"14"}, {"R14"}, {"OpenCAD"}},
        {{"14", "17.1"}, {"R2008", "R14", "InsertBlock2008"}, {"OpenCAD", "InsertBlock"}},
    };
    ASSERT_TRUE(registerAcadReleases({}));
    startOnADrawing();
    parts->commands.setViewerControlMaker([&] { return ViewerControl(com::ComPtr<com::IDispatch>(recorder)); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.suffixes.join(' ').toStdString());
        ASSERT_TRUE(registerAcadReleases(c.suffixes));
        click(form->toolbar(), "tbrSee");
        QPointer<FormBrowser> viewer = parts->commands.viewer();
        ASSERT_TRUE(viewer);
        QStringList menuItems, toolItems, menuGroups, toolGroups;
        // The two bars name their open items differently, "mnuR2008" in the menu and
        // "tbrOpenCadR2008" in the tool bar, hence the two branches. mid(3) then cuts off the
        // prefix.
        static const QRegularExpression perRelease("^(mnu(R|InsertBlock)|tbr(OpenCadR|InsertBlock))\\d+$");
        for (const QString &key : viewer->menus().keys())
            if (perRelease.match(key).hasMatch() && viewer->menus().tool(key)->isVisible())
                menuItems << key.mid(3);
        for (const QString &key : viewer->toolbar().keys())
            if (perRelease.match(key).hasMatch() && viewer->toolbar().tool(key)->isVisible())
                toolItems << key.mid(3);
        QStringList shownInToolBar;
        // "R14" turns into "OpenCadR14" for the tool bar; "InsertBlock2008" is the same in both.
        for (const QString &name : c.shown)
            shownInToolBar << (name.startsWith('R') ? "OpenCad" + name : name);
        EXPECT_EQ(menuItems, c.shown);
        EXPECT_EQ(toolItems, shownInToolBar);
        for (const QString &group : c.groups) {
            EXPECT_TRUE(viewer->menus().tool(group == "OpenCAD" ? "mnuOpen" : "mnuInsertBlock")->isEnabled());
            EXPECT_TRUE(viewer->toolbar().tool("tbr" + group)->isEnabled());
        }
        if (c.groups.size() < 2) {
            EXPECT_FALSE(viewer->toolbar().tool("tbrInsertBlock")->isEnabled());
        }
        if (c.groups.isEmpty()) {
            EXPECT_FALSE(viewer->menus().tool("mnuOpen")->isEnabled());
        }
        viewer->close();
        // Runs the pending deletion at once, so the click of the next round opens a new viewer,
        // which checks the releases anew.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The last case's registration of 14 and 17.1 still holds, so this viewer has both items used
    // below.
    click(form->toolbar(), "tbrSee");
    FormBrowser *viewer = parts->commands.viewer();
    ASSERT_TRUE(viewer);
    log.clear();
    viewer->run("mnuInsertBlock2008");
    viewer->run("tbrOpenCadR14");
    const QStringList calls = log.calls();
    const QString path = "BSTR:" + drawing;
    // Exactly one call per item is accepted, and on the right release: 17.1 for the 2008 item, 14
    // for the other. The path is escaped because its dots would otherwise match any character.
    EXPECT_TRUE(calls.filter(QRegularExpression("^17\\.1#\\S* ModelSpace\\.InsertBlock .*" + QRegularExpression::escape(path))).size() == 1)
        << calls.join('\n').toStdString();
    EXPECT_TRUE(calls.filter(QRegularExpression("^14#\\S* Documents\\.Open " + QRegularExpression::escape(path))).size() == 1)
        << calls.join('\n').toStdString();
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

// AutoCAD's window and a window manager that does not hand it the focus.
class StubbornDesktop final : public desktopwin::DesktopWindows {
public:
    std::vector<desktopwin::TopLevelWindow> topLevelWindows() override
    {
        return {{7, "AutoCAD 2006 - [a.dwg]"}, {1, "图纸 - 记事本"}};
    }
    // Stays at window 1 although AutoCAD is window 7, so waiting for the focus to arrive can only
    // time out.
    desktopwin::WindowId focusedWindow() override { return 1; }
    bool typeText(QStringView text) override
    {
        typed << text.toString();
        return true;
    }
    QStringList typed;
};

// Each road takes a connection of its own; these all lead to one double.
class Borrowed final : public desktopwin::DesktopWindows {
public:
    // The caller receives a unique_ptr and destroys what it gets. That ends this wrapper and
    // leaves the double alive, which must outlive it because only a reference is held.
    explicit Borrowed(desktopwin::DesktopWindows &d) : m_d(d) {}
    std::vector<desktopwin::TopLevelWindow> topLevelWindows() override { return m_d.topLevelWindows(); }
    desktopwin::WindowId focusedWindow() override { return m_d.focusedWindow(); }
    bool typeText(QStringView text) override { return m_d.typeText(text); }

private:
    desktopwin::DesktopWindows &m_d;
};

TEST_F(AutoCadTest, WhenAutoCadCannotBeBroughtToTheFrontNothingIsTypedAndTheUserIsTold)
{
    ASSERT_TRUE(registerAcadReleases({"16"}));
    AcadCallLog log(dir.path());
    // With a release 16 instance running, the click goes by way of its window and a script file,
    // which is why the call log has to be empty at the end.
    test::RunningAcad acad2004("16");
    startOnADrawing();
    StubbornDesktop windows;
    QList<quint32> raised;
    // toTop() may claim success or failure. The outcome must be the same both times, since what
    // counts is where the focus really is.
    for (bool reported : {false, true}) {
        SCOPED_TRACE(reported);
        cad::AcadDesktop desktop;
        desktop.windows = [&windows] { return std::make_unique<Borrowed>(windows); };
        desktop.toTop = [&raised, reported](quint32 w) {
            raised << w;
            return reported;
        };
        // The focus never comes, so each round waits this time out in full; a short limit keeps
        // the test quick.
        desktop.focusTimeoutMs = 50;
        parts->commands.setAcadDesktop(desktop);
        prompter.prompts.clear();
        click(form->toolbar(), "tbrOpenCadR2004");
        ASSERT_EQ(prompter.prompts.size(), 1);
        EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Exclamation);
        EXPECT_TRUE(prompter.prompts[0].text.contains("最前面"));
    }
    // Window 7 was raised once in each of the two rounds.
    EXPECT_EQ(raised, (QList<quint32>{7, 7}));
    EXPECT_TRUE(windows.typed.isEmpty());
    // The script is written although nothing gets typed afterwards, so it is found here with its
    // one command.
    EXPECT_EQ(test::readAll(state.AppFolder + "temp.scr"), "open " + drawing.toUtf8() + "\r\n");
    EXPECT_TRUE(log.calls().isEmpty());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(AutoCadTest, APathThatWouldTypeOtherCommandsIsRefusedWithAMessage)
{
    ASSERT_TRUE(registerAcadReleases({"16"}));
    test::RunningAcad acad2004("16");
    // The line break in the name would end the open command early and make "erase all.dwg" the
    // next line of the script.
    const QString bad = dir.write("drawings/a\nerase all.dwg", "x");
    startOnADrawing();
    cad::AcadDesktop desktop;
    desktop.windows = [] { return std::make_unique<desktopwin::NoDesktopWindows>(); };
    parts->commands.setAcadDesktop(desktop);
    clickOn(bad);
    click(form->menus(), "mnuOpenCadR2004");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_TRUE(prompter.prompts[0].text.contains("控制字符"));
    // The refusal comes before the script is written, so no file with the second line is left
    // behind.
    EXPECT_FALSE(QFile::exists(state.AppFolder + "temp.scr"));
}

// GIO's answers without GIO: a type is associated or not.
class ShellDouble final : public shell::Desktop {
public:
    explicit ShellDouble(QStringList *log) : m_log(log) {}
    shell::OpenResult openWithDefault(const QString &path) override
    {
        *m_log << "open " + path;
        // Only names ending in ".txt" have a program here; the answer NoApplication is what sends
        // the others on to the chooser.
        return {path.endsWith(".txt") ? shell::OpenStatus::Opened : shell::OpenStatus::NoApplication, {}};
    }
    bool chooseApplication(const QString &path) override
    {
        *m_log << "choose " + path;
        return true;
    }

private:
    QStringList *m_log;
};

TEST_F(AutoCadTest, ADoubleClickedFileThatIsNoDrawingGoesToItsProgramOrTheChooser)
{
    const QString unknown = dir.write("drawings/c.zq7", "x");
    startOnADrawing();
    QStringList shell;
    parts->commands.setShellDesktop(std::make_unique<ShellDouble>(&shell));
    // The drawing comes last and must add nothing to the list. The text file gives one "open"; the
    // unknown type gives an "open" that fails and then a "choose".
    for (const QString &path : {text, unknown, drawing}) {
        clickOn(path);
        parts->lists.doubleClick(0);
    }
    EXPECT_EQ(shell, (QStringList{"open " + text, "open " + unknown, "choose " + unknown}));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

} // namespace
} // namespace sketra
