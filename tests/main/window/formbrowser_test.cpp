// SPDX-License-Identifier: MIT
// The viewer window headless: its place from the settings and what it
// stores when it closes, what it shows for a drawing, a missing file, a
// file of another type and a drawing the control cannot open, the commands
// on the drawing by every key, the pointer readout and the right-click
// menu, saving under another name, and AutoCAD. Most tests drive a
// recording stand-in for the viewer control; saving a fixture drawing uses
// the real control.

#include "main/window/formbrowser.h"

#include "main/window/viewercommands.h"
#include "platform/com/activation.h"
#include "platform/controls/folderfilesmodel.h"
#include "platform/controls/smartui.h"
#include "platform/filenames/filenames.h"
#include "platform/settings/settings.h"
#include "platform/ui/filepicker.h"
#include "platform/ui/scripted.h"
#include "modaldialogs.h"
#include "rawnames.h"
#include "recordingviewer.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace sketra {
namespace {

using test::RecordingViewer;
using test::TestDir;

// Stands in for the main window: it hands the viewer the file chosen there, counts the calls to
// bring the browser up, and lets a test act in the moment when the viewer gives way to events
// before it loads.
class RecordingHost final : public ViewerHost {
public:
    QString selectedFile() override { return selected; }
    void showBrowser() override { ++browsed; }
    void yield() override
    {
        ++yields;
        // Waiting events run first, then the hook. The hook is taken out before it is called, so a
        // yield that the hook itself causes can't call it a second time.
        QCoreApplication::processEvents();
        if (onYield)
            std::exchange(onYield, {})();
    }
    QString selected;
    int browsed = 0;
    int yields = 0;
    std::function<void()> onYield;
};

// One call to AutoCAD as the viewer made it. The defaulted comparison lets a test check the whole
// list, and with it the order, in one EXPECT_EQ.
struct CadCall {
    QString what;
    QString path;
    int release;
    bool operator==(const CadCall &) const = default;
};

class FormBrowserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Registers the control library once for the suite, so that the real control can be made
        // by those tests that empty makeControl.
        const com::LibraryExports &lib = com::loadLibrary(test::binDir() + QStringLiteral("libddvue.so"));
        ASSERT_TRUE(lib.registerServer);
        ASSERT_EQ(lib.registerServer(), com::S_OK);
    }

    FormBrowserTest()
    {
        // Wraps the test's one recorder each time. The ComPtr shares it, so the recorder outlives
        // the window and can still be asked about it after the close.
        services.makeControl = [this] { return ViewerControl(com::ComPtr<com::IDispatch>(recorder)); };
        services.cad.open = [this](const QString &path, int release) { cad.append({"open", path, release}); };
        services.cad.insert = [this](const QString &path, int release) { cad.append({"insert", path, release}); };
        // Keeps the addresses of the two bars, for comparing them with the viewer's own while it
        // lives.
        services.cad.checkMenus = [this](controls::SmartUI &menus, controls::SmartUI &toolbar) {
            checkedMenus.append(std::pair{&menus, &toolbar});
        };
    }

    void TearDown() override
    {
        // Null if the test has already seen the window deleted. Otherwise it is deleted here at
        // once: a deferred deletion would wait for events that no longer run before store, host
        // and the other members are gone.
        if (viewer) {
            viewer->close();
            delete viewer.data();
        }
    }

    // Opens the viewer on `path` as the main window's "查看" does.
    FormBrowser &show(const QString &path)
    {
        // Set first, because the viewer asks the host which file to show. The call returns when
        // the load is over, even where the load is held for a while; what must happen during it
        // has to be queued beforehand.
        host.selected = path;
        FormBrowser *v = FormBrowser::showViewer(viewer, services);
        EXPECT_TRUE(v);
        return *viewer;
    }
    void put(const char *key, const QString &value) { store.save("Halvik", "Sketra", key, value); }
    QString stored(const char *key) const { return store.get("Halvik", "Sketra", key, "<none>"); }
    // This one pane shows the drawing coordinates and also the messages about a load under way or
    // failed.
    QString position() const { return viewer->statusbar().tool("sbrPos")->text(); }
    QSize screen() const { return QGuiApplication::primaryScreen()->geometry().size(); }
    // Every key of the three bars that acts on the drawing.
    QStringList drawingKeys() const
    {
        // Built from the command table, so a command added there is covered without a change here.
        // Entries without a handler are left out, and so are Browse and Quit, which act without a
        // drawing. A command gives up to three keys, one for each bar it has a place in.
        QStringList keys;
        for (const ViewerCommand &c : viewerCommands()) {
            const QString key = c.key();
            if (c.hasHandler() && !key.endsWith("Browse") && !key.endsWith("Quit"))
                for (const CommandPlace *p : {&c.menu, &c.tool, &c.popup})
                    if (p->key)
                        keys << QString::fromUtf8(p->key);
        }
        return keys;
    }
    void closeViewer()
    {
        // The close stores the settings but leaves the deletion to a posted event, which the next
        // line delivers. Without that line viewer would stay set and the next show() would not
        // start with a new window.
        viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TestDir dir;
    // Lies in the test's own folder, so no settings of the user are read or changed.
    settings::Store store{dir.path("registry")};
    ui::ScriptedPrompter prompter;
    ui::ScriptedDialogs dialogs;
    RecordingHost host;
    // Made from the four members above it. Members are initialised in the order they are declared,
    // so it must stay below them.
    ViewerServices services{store, prompter, dialogs, host};
    com::ComPtr<RecordingViewer> recorder = com::make<RecordingViewer>();
    QList<CadCall> cad;
    QList<std::pair<controls::SmartUI *, controls::SmartUI *>> checkedMenus;
    // Turns null by itself when the window is deleted; the tests read that as the window being
    // gone.
    QPointer<FormBrowser> viewer;
};

// ---- Place ----------------------------------------------------------------------------

TEST_F(FormBrowserTest, WithoutSettingsItOpensAThirdOfTheScreenFromTheCorner)
{
    FormBrowser &v = show(QString());
    EXPECT_FALSE(v.isMaximized());
    EXPECT_EQ(v.pos(), QPoint(screen().width() / 3, screen().height() / 3));
    // Places are counted in fifteenths of a pixel: 10980 by 7395 gives a window of 732 by 493
    // pixels.
    EXPECT_EQ(v.size(), QSize(10980, 7395) / 15);
}

TEST_F(FormBrowserTest, OneStoredEdgeOrAnEdgeThatIsNoNumberGivesTheDefaultPlace)
{
    // 1500 would be 100 pixels from the left, but an edge without a usable partner must not count.
    // An empty and a wordy top edge are both tried.
    for (const auto &[left, top] : {std::pair{"1500", ""}, std::pair{"1500", "top"}}) {
        SCOPED_TRACE(top);
        put("Posb1", left);
        put("Posb2", top);
        FormBrowser &v = show(QString());
        EXPECT_EQ(v.pos(), QPoint(screen().width() / 3, screen().height() / 3));
        EXPECT_EQ(v.size(), QSize(10980, 7395) / 15);
        // Closing stores all four values. The next round overwrites the first two alone, so it
        // also shows that a stored size is not used when the edges are unusable.
        closeViewer();
    }
}

TEST_F(FormBrowserTest, ClosingMaximisedStoresTheMaximisedPlace)
{
    put("Maxb", "1");
    FormBrowser &v = show(QString());
    EXPECT_TRUE(v.isMaximized());
    // Taken before the close, which deletes the window. The store must then hold this frame, each
    // value times 15.
    const QRect frame = v.frameGeometry();
    closeViewer();
    EXPECT_EQ(stored("Maxb"), "1");
    EXPECT_EQ(stored("Posb1"), QString::number(frame.left() * 15));
    EXPECT_EQ(stored("Posb2"), QString::number(frame.top() * 15));
    EXPECT_EQ(stored("Posb3"), QString::number(frame.width() * 15));
    EXPECT_EQ(stored("Posb4"), QString::number(frame.height() * 15));
}

TEST_F(FormBrowserTest, ClosingMinimisedStoresTheNormalPlace)
{
    // Stored edges are divided by 15: 150 and 300 put the window at 10, 20. No size is stored, so
    // it gets three quarters of the screen each way.
    put("Posb1", "150");
    put("Posb2", "300");
    FormBrowser &v = show(QString());
    EXPECT_EQ(v.pos(), QPoint(10, 20));
    EXPECT_EQ(v.size(), QSize(screen().width() * 3 / 4, screen().height() * 3 / 4));
    // Measured before the window is minimised, since this normal frame is what the close has to
    // store.
    const QRect frame = v.frameGeometry();
    v.showMinimized();
    closeViewer();
    EXPECT_EQ(stored("Maxb"), "0");
    EXPECT_EQ(stored("Posb1"), "150");
    EXPECT_EQ(stored("Posb2"), "300");
    EXPECT_EQ(stored("Posb3"), QString::number(frame.width() * 15));
    EXPECT_EQ(stored("Posb4"), QString::number(frame.height() * 15));
}

// ---- What it shows --------------------------------------------------------------------

TEST_F(FormBrowserTest, ADrawingIsShownAndItsAutoCadItemsAreSetOnce)
{
    // The recorder takes the file as loaded whatever it holds, so any content will do here.
    const QString a = dir.write("a.dwg", "drawing");
    FormBrowser &v = show(a);
    EXPECT_EQ(v.windowTitle(), a + " - Sketra");
    EXPECT_TRUE(v.drawingLoaded());
    EXPECT_EQ(v.shownFile(), a);
    // Loaded, then asked what it could not draw.
    EXPECT_EQ(recorder->ids(), QList<com::DispId>({1, 61}));
    EXPECT_EQ(recorder->calls[0].args[0].toText(), a);
    EXPECT_TRUE(v.note().isEmpty());
    EXPECT_TRUE(v.isVisible());
    EXPECT_TRUE(v.isEnabled());
    // The viewer gives way to events once for the load.
    EXPECT_EQ(host.yields, 1);
    // The AutoCAD items are checked with the viewer's own menu and tool bars when the window is
    // made. Showing b.dwg in the same window below must not do it again, so the count stays 1.
    ASSERT_EQ(checkedMenus.size(), 1);
    EXPECT_EQ(checkedMenus[0].first, &v.menus());
    EXPECT_EQ(checkedMenus[0].second, &v.toolbar());

    // The main window's "查看" again: the same viewer shows the new choice.
    const QString b = dir.write("b.dwg", "drawing");
    host.selected = b;
    EXPECT_EQ(FormBrowser::showViewer(viewer, services), &v);
    EXPECT_EQ(v.windowTitle(), b + " - Sketra");
    EXPECT_EQ(checkedMenus.size(), 1);
}

// The drawing shown before stays, and so do the commands on it.
TEST_F(FormBrowserTest, AMissingFileIsNamedInTheCaption)
{
    const QString a = dir.write("a.dwg", "drawing");
    FormBrowser &v = show(a);
    const QString gone = dir.path("gone.dwg");
    host.selected = gone;
    v.LoadBro();
    EXPECT_EQ(v.windowTitle(), "打不开文件:" + gone + " - Sketra");
    // viewerFile() follows the choice even when the file is missing, shownFile() stays with what
    // the control holds. The commands go by the second: the key below opens a.dwg, not gone.dwg.
    EXPECT_EQ(v.viewerFile(), gone);
    EXPECT_TRUE(v.drawingLoaded());
    EXPECT_EQ(v.shownFile(), a);
    v.run("mnuR2004");
    EXPECT_EQ(cad, QList<CadCall>({{"open", a, 2004}}));
}

TEST_F(FormBrowserTest, AFileOfAnotherTypeClearsTheViewAndNoDrawingCommandActs)
{
    // An answer is ready for the save dialog, so a save that did run would go on and leave a
    // request behind; the empty list below shows that none was asked for.
    dialogs.files = {{{dir.path("out")}, 0}};
    FormBrowser &v = show(dir.write("picture.png", "png"));
    EXPECT_EQ(v.windowTitle(), dir.path("picture.png") + " - Sketra");
    EXPECT_FALSE(v.drawingLoaded());
    for (const QString &key : drawingKeys())
        v.run(key);
    recorder->moveTo(10, 10);
    recorder->press(2);
    // The single call is the one that cleared the view. The keys, the pointer move and the right
    // click after it must add nothing.
    EXPECT_EQ(recorder->ids(), QList<com::DispId>({2}));
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_TRUE(cad.isEmpty());
    EXPECT_TRUE(position().isEmpty());
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

// A drawing counts as shown only once the control has loaded it: after a
// failed load the caption and the status bar give the control's own words
// (which name the file; "打不开文件:" is for a file that is not there), and
// no command acts on a file that is not on show.
TEST_F(FormBrowserTest, ADrawingTheControlCannotOpenLeavesNoCommandPointedAtIt)
{
    // Makes the load call fail. The text reaches the caption and the status bar with the path in
    // the place of %1.
    recorder->failing = {1};
    recorder->failure = QStringLiteral("无法读取 DWG 图，文件可能已损坏：%1");
    const QString a = dir.write("a.dwg", "not a drawing");
    FormBrowser &v = show(a);
    EXPECT_EQ(v.windowTitle(), "无法读取 DWG 图，文件可能已损坏：" + a + " - Sketra");
    EXPECT_FALSE(v.windowTitle().contains("打不开文件"));
    EXPECT_FALSE(v.drawingLoaded());
    EXPECT_TRUE(v.shownFile().isEmpty());
    EXPECT_EQ(position(), "无法读取 DWG 图，文件可能已损坏：" + a);
    EXPECT_TRUE(v.isEnabled());
    for (const QString &key : drawingKeys())
        v.run(key);
    recorder->press(2);
    // After the failed load there is no 61, the question about what was left out, and no call from
    // the commands.
    EXPECT_EQ(recorder->ids(), QList<com::DispId>({1}));
    EXPECT_TRUE(cad.isEmpty());
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

// ---- Commands -------------------------------------------------------------------------

TEST_F(FormBrowserTest, EveryKeyRunsItsOperation)
{
    struct Case {
        const char *key;
        com::DispId id;
        com::Variant argument;
    };
    // Several commands share the id 42 and differ in the number passed: 1 to pan, 2 for a window,
    // 3 for the previous view, 4 for the extents. Checking the id alone would not tell them apart.
    const Case cases[] = {
        {"mnuZoomIn", 8, 1.5},              {"tbrZoomIn", 8, 1.5},              {"drpZoomIn", 8, 1.5},
        {"mnuZoomOut", 9, 0.67},            {"drpZoomOut", 9, 0.67},
        {"mnuPan", 42, qint16(1)},          {"tbrPan", 42, qint16(1)},          {"drpPan", 42, qint16(1)},
        {"mnuZoomWindow", 42, qint16(2)},   {"tbrZoomWindow", 42, qint16(2)},   {"drpZoomWindow", 42, qint16(2)},
        {"mnuZoomPrevious", 42, qint16(3)}, {"tbrZoomPrevious", 42, qint16(3)},
        {"mnuZoomExtends", 42, qint16(4)},  {"tbrZoomExtends", 42, qint16(4)},  {"drpZoomExtends", 42, qint16(4)},
        {"mnuPrint", 49, true},             {"drpPrint", 49, true},
    };
    FormBrowser &v = show(dir.write("a.dwg", "drawing"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Emptied in each round, so that a key making two calls, or none, fails at the ASSERT
        // before calls[0] is read.
        recorder->calls.clear();
        v.run(c.key);
        ASSERT_EQ(recorder->ids(), QList<com::DispId>({c.id}));
        EXPECT_EQ(recorder->calls[0].args[0].toText(), c.argument.toText());
    }
    recorder->calls.clear();
    // The loop compares the first argument alone. Print passes three, so it is run again to check
    // true, false, true.
    v.run("mnuPrint");
    const auto &print = recorder->calls[0].args;
    EXPECT_TRUE(print[0].toBool());
    EXPECT_FALSE(print[1].toBool());
    EXPECT_TRUE(print[2].toBool());
    // The menu bar's own clicks reach the same handlers.
    recorder->calls.clear();
    // Goes through the actions of the bars instead of run(), to show that they are connected to
    // the same handlers.
    v.menus().tool("mnuZoomExtends")->action()->trigger();
    v.toolbar().tool("tbrZoomWindow")->action()->trigger();
    EXPECT_EQ(recorder->ids(), QList<com::DispId>({42, 42}));
    EXPECT_EQ(recorder->calls[0].args[0].toI2(), 4);
    EXPECT_EQ(recorder->calls[1].args[0].toI2(), 2);
}

TEST_F(FormBrowserTest, AFailedPrintSaysWhy)
{
    FormBrowser &v = show(dir.write("a.dwg", "drawing"));
    // Set after show(), so the drawing loads and print alone fails. Failing is then reported in
    // the control's own words.
    recorder->failing = {49};
    v.run("tbrPrint");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
    EXPECT_EQ(prompter.prompts[0].text, recorder->failure);
}

TEST_F(FormBrowserTest, BrowseAndQuitActWithOrWithoutADrawing)
{
    // The file was never made, so the window is open without a drawing.
    FormBrowser &v = show(dir.path("gone.dwg"));
    v.run("drpBrowse");
    v.run("tbrBrowse");
    EXPECT_EQ(host.browsed, 2);
    // Quit goes through the same close: the place is stored, the window is deleted with the posted
    // events and the control's events are let go.
    v.run("mnuQuit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer);
    EXPECT_EQ(stored("Maxb"), "0");
    EXPECT_FALSE(recorder->advised());
}

TEST_F(FormBrowserTest, AutoCadGetsTheDrawingShownAndTheRelease)
{
    const QString a = dir.write("a.dwg", "drawing");
    FormBrowser &v = show(a);
    // Five keys are run and four calls come. The release belongs to the key, 14 for mnuR14 and
    // 2008 for mnuInsertBlock2008; tbrOpenCAD stands for none and opens nothing.
    v.run("mnuR14");
    v.run("tbrOpenCadR2009");
    v.run("mnuInsertBlock2008");
    v.run("tbrInsertBlock2000");
    v.run("tbrOpenCAD");
    EXPECT_EQ(cad, QList<CadCall>({{"open", a, 14}, {"open", a, 2009}, {"insert", a, 2008}, {"insert", a, 2000}}));
}

// ---- Pointer --------------------------------------------------------------------------

TEST_F(FormBrowserTest, ThePointerReadsTheDrawingCoordinates)
{
    struct Case {
        QPointF drawing;
        const char *text;
    };
    // A whole number keeps its point (12 gives "12."), a fraction below one has no leading zero
    // (0.5 gives ".5"), and no more than five decimals are shown (3.1415926 gives 3.14159).
    const Case cases[] = {
        {{12, 0.5}, " DWG:  12., .5"},
        {{3.1415926, -2.25}, " DWG:  3.14159, -2.25"},
    };
    show(dir.write("a.dwg", "drawing"));
    for (const Case &c : cases) {
        // What the control will answer when it is asked for the point under the pointer. Each move
        // must ask once, with the pointer's own 40, 30.
        recorder->drawing = c.drawing;
        recorder->calls.clear();
        recorder->moveTo(40, 30);
        EXPECT_EQ(position(), QString::fromUtf8(c.text));
        ASSERT_EQ(recorder->ids(), QList<com::DispId>({37}));
        EXPECT_EQ(recorder->calls[0].args[0].toDouble(), 40.0);
        EXPECT_EQ(recorder->calls[0].args[1].toDouble(), 30.0);
    }
}

TEST_F(FormBrowserTest, TheRightButtonOpensTheMenuOverADrawing)
{
    FormBrowser &v = show(dir.write("a.dwg", "drawing"));
    int opened = 0;
    // Counts in place of opening a real menu, so nothing waits for a choice.
    v.setPopupOpener([&opened](const QPoint &) { ++opened; });
    // Buttons 1 and 4 must leave the menu shut; 2 is the right one.
    recorder->press(1);
    recorder->press(4);
    EXPECT_EQ(opened, 0);
    recorder->press(2);
    EXPECT_EQ(opened, 1);
}

// ---- Loading while the windows run ------------------------------------------------------

// Closed, or asked for another file, while the viewer let events run before
// its load: nothing is loaded, and the window closes once the handler ends.
TEST_F(FormBrowserTest, AShowAskedForWhileOneLoadsAndACloseWaitForIt)
{
    const QString a = dir.write("a.dwg", "drawing");
    // Runs inside the viewer's yield, before the control is asked for anything. The second
    // LoadBro() comes while the first is still on the stack, and so does the close.
    host.onYield = [this] {
        viewer->LoadBro();
        viewer->close();
    };
    show(a);
    // Neither of the two requests may have reached the control, as 1 is the load call.
    EXPECT_FALSE(recorder->ids().contains(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer);
    EXPECT_EQ(stored("Maxb"), "0");
}

// While the control opens a drawing, events run: the window says that it is
// opening the drawing, stays enabled, and its commands on a drawing wait.
TEST_F(FormBrowserTest, WhileADrawingLoadsTheWindowSaysSoAndTheProgramGoesOn)
{
    const QString a = dir.write("a.dwg", "drawing");
    // The recorder keeps the load open until releaseLoad() is called, so the test can look at the
    // window in between; leftOut is the number of objects that it will report as not drawn.
    recorder->holdLoads = true;
    recorder->leftOut = 3;
    int ticks = 0;
    // Stands for the rest of the program. It fires every 5 ms, so the 50 ms before the checks
    // leave ample room for the one tick they need.
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(5);
    bool seen = false;
    // The hook just queues the checks. They run once the load is waiting and events are served,
    // not within the hook itself.
    recorder->onHeld = [&] {
        QTimer::singleShot(50, [&] {
            seen = true;
            EXPECT_TRUE(viewer->loading());
            EXPECT_EQ(viewer->windowTitle(), "正在加载Dwg图......");
            EXPECT_EQ(position(), "正在打开图纸…（按 Esc 键取消）");
            EXPECT_TRUE(viewer->isEnabled());
            EXPECT_FALSE(viewer->drawingLoaded());
            EXPECT_GT(ticks, 0); // the rest of the program goes on
            // Drops the load call already recorded, so the list stays empty exactly if neither
            // command reached the control.
            recorder->calls.clear();
            viewer->run("mnuZoomIn");
            viewer->run("mnuSave");
            EXPECT_TRUE(recorder->calls.isEmpty());
            // Has to come at the end of the checks: show() below doesn't return before the load is
            // released.
            recorder->releaseLoad();
        });
    };
    FormBrowser &v = show(a);
    // Guards the checks in the timer: had it never fired, they would be missing without a failure.
    EXPECT_TRUE(seen);
    EXPECT_FALSE(v.loading());
    EXPECT_TRUE(v.drawingLoaded());
    EXPECT_EQ(v.windowTitle(), a + " - Sketra");
    EXPECT_TRUE(position().isEmpty());
    // What the drawing holds and is not drawn, on the status line.
    EXPECT_EQ(v.note(), "有 3 个图元无法显示");
}

// Esc and the close box give up the drawing being opened; a newer choice in
// the main window replaces it.
TEST_F(FormBrowserTest, EscCloseOrANewerChoiceCancelTheLoad)
{
    const QString a = dir.write("a.dwg", "drawing"), b = dir.write("b.dwg", "drawing");
    recorder->holdLoads = true;

    recorder->onHeld = [&] {
        QTimer::singleShot(0, [&] {
            // The Esc key is sent to the window, which has to be active to handle it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
            QTest::keyClick(viewer, Qt::Key_Escape);
        });
    };
    FormBrowser &v = show(a);
    // 60 is the call that gives up the load. No 61 follows, since there is no drawing to ask
    // about.
    EXPECT_EQ(recorder->ids(), QList<com::DispId>({1, 60}));
    EXPECT_FALSE(v.drawingLoaded());
    EXPECT_EQ(v.windowTitle(), "已取消打开图形：" + a + " - Sketra");

    recorder->calls.clear();
    recorder->onHeld = [&] {
        QTimer::singleShot(0, [&] {
            host.selected = b;
            // Turned off before the newer choice is shown, so that b.dwg loads straight through
            // while the load of a.dwg is given up.
            recorder->holdLoads = false;
            FormBrowser::showViewer(viewer, services);
        });
    };
    host.selected = a;
    v.LoadBro();
    // Load a.dwg, give it up, load b.dwg, ask what was left out. LoadBro() returns after the newer
    // drawing is in, so its result can be checked at once.
    EXPECT_EQ(recorder->ids(), QList<com::DispId>({1, 60, 1, 61}));
    EXPECT_EQ(recorder->calls[2].args[0].toText(), b);
    EXPECT_EQ(v.shownFile(), b);
    EXPECT_EQ(v.windowTitle(), b + " - Sketra");

    recorder->calls.clear();
    recorder->holdLoads = true;
    // This time b.dwg is loaded again and the window closed while it waits. The close gives up the
    // load first; the window itself goes with the posted deletion.
    recorder->onHeld = [&] { QTimer::singleShot(0, [&] { viewer->close(); }); };
    v.LoadBro();
    EXPECT_EQ(recorder->ids(), QList<com::DispId>({1, 60}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer);
    EXPECT_EQ(stored("Maxb"), "0");
}

TEST_F(FormBrowserTest, AControlThatCannotBeMadeIsReported)
{
    // The error thrown while the control is made must not leave showViewer(). It becomes one
    // message with the error's description, the result is null and no half-made window stays in
    // viewer.
    services.makeControl = [] () -> ViewerControl {
        throw com::Error::fromStatus(com::HRESULT(0x80040154), "DDVueLib.DDVue", "没有注册的类");
    };
    EXPECT_EQ(FormBrowser::showViewer(viewer, services), nullptr);
    EXPECT_FALSE(viewer);
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
    EXPECT_EQ(prompter.prompts[0].text, "没有注册的类");
}

TEST_F(FormBrowserTest, ClosingGivesTheControlsWindowBack)
{
    FormBrowser &v = show(dir.write("a.dwg", "drawing"));
    // Kept for after the close. The widget belongs to the recorder, but Qt deletes a window's
    // child widgets with the window, so the viewer has to take it out first; its parent is then
    // null.
    QWidget *view = recorder->widget();
    EXPECT_EQ(view->window(), &v);
    EXPECT_TRUE(recorder->advised());
    closeViewer();
    EXPECT_FALSE(viewer);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_FALSE(recorder->advised());
}

// ---- Saving ---------------------------------------------------------------------------

// A drawing in a GBK folder 测试, beside the folder its U+FFFD spelling names
// (with a drawing of its own): 另存为 opens the dialog in the drawing's own
// folder, lists its files as the user reads them, and the save lands there.
TEST_F(FormBrowserTest, SaveAsStartsInTheDrawingsOwnFolderByItsBytes)
{
    test::ModalWatchdog watchdog;
    // Put together as bytes. As text the GBK part could not be told from its U+FFFD spelling once
    // it had been decoded.
    const QByteArray folder = filenames::encodeName(dir.path()) + test::kGbkTest;
    const QByteArray decoy = test::decoyOf(folder);
    for (const QByteArray &f : {folder, decoy})
        ASSERT_EQ(::mkdir(f.constData(), 0755), 0);
    const QByteArray drawing = folder + "/总平面图.dwg";
    test::writeBytes(drawing, "drawing");
    // Its name is in GBK, the other drawing's in UTF-8; the dialog has to list both as readable
    // text.
    test::writeBytes(folder + '/' + test::kGbkChina + ".dwg", "drawing");
    test::writeBytes(decoy + "/decoy.dwg", "drawing");

    // The real dialogs instead of the scripted ones, because the test looks into the file picker
    // itself: its folder, its list and its name box.
    ui::StandardDialogs standard;
    ViewerServices real{store, prompter, standard, host, services.cad, services.makeControl};
    host.selected = filenames::toText(drawing);
    ASSERT_TRUE(FormBrowser::showViewer(viewer, real));
    ASSERT_TRUE(viewer->drawingLoaded());

    QByteArray started;
    QStringList shown;
    // Queued before the command, since the dialog holds up run() until it is answered.
    test::inNextModal<ui::FilePicker>([&](ui::FilePicker *dialog) {
        started = filenames::encodeName(dialog->folder());
        for (int row = 0; row < dialog->files()->rowCount(); ++row)
            shown << dialog->files()->index(row).data().toString();
        // Typed without an extension; the save adds .dwg.
        dialog->nameBox()->setText("副本");
        dialog->acceptButton()->click();
    });
    recorder->calls.clear();
    viewer->run("mnuSave");
    // Compared as bytes, so that the folder with the U+FFFD name can't pass for the right one.
    EXPECT_EQ(started, folder);
    EXPECT_EQ(shown, QStringList({"中国.dwg", "总平面图.dwg"}));
    ASSERT_EQ(recorder->ids(), QList<com::DispId>({21}));
    EXPECT_EQ(filenames::encodeName(recorder->calls[0].args[0].toText()), folder + "/副本.dwg");
    EXPECT_EQ(test::contentOf(folder + "/副本.dwg"), recorder->saved);
    EXPECT_FALSE(test::there(decoy + "/副本.dwg"));
}

class SaveAsTest : public FormBrowserTest {
protected:
    // The real control with a fixture drawing of release AC1015.
    FormBrowser *showFixture()
    {
        // Null means that the fixtures or the converter are not on this machine, or that the
        // drawing did not load. The tests then skip, as they have nothing to save.
        if (test::fixturesDir().isEmpty() || !test::dwgConverterPresent())
            return nullptr;
        drawing = dir.path("in/plan.dwg");
        QDir().mkpath(dir.path("in"));
        // The tests work on a copy, so the fixture itself is never the file shown.
        QFile::copy(test::fixturesDir() + "dwg/r2000_1arc.dwg", drawing);
        // QFile::copy() takes over the permissions of its source, which may be read-only.
        QFile::setPermissions(drawing, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // With no maker set, the viewer makes the real control registered in SetUpTestSuite().
        services.makeControl = {};
        FormBrowser &v = show(drawing);
        EXPECT_TRUE(v.drawingLoaded()) << position().toStdString();
        return v.drawingLoaded() ? &v : nullptr;
    }
    void saveAs(const QString &name, int filter)
    {
        // The filter is the index in the dialog's list, counted from 0. The scripted dialog hands
        // back name and filter as they are, so adding an extension is left to the viewer.
        dialogs.files = {{{name}, filter}};
        viewer->run("mnuSave");
    }
    QString drawing;
};

TEST_F(SaveAsTest, TheNameGainsTheChosenFormatsExtension)
{
    FormBrowser *v = showFixture();
    if (!v)
        GTEST_SKIP() << "no fixtures or no DWG helper";
    const QString out = dir.mkdir("out");
    saveAs(out + "plan", 1);  // AutoCAD R2000(*.dwg)
    ASSERT_EQ(dialogs.requests.size(), 1);
    const ui::FileRequest &request = dialogs.requests[0];
    EXPECT_EQ(request.title, "文件另存为");
    EXPECT_EQ(request.folder, dir.path("in"));
    EXPECT_EQ(request.filters.size(), 6);
    EXPECT_EQ(request.filter, 0);
    EXPECT_TRUE(prompter.prompts.isEmpty());
    // The drawing is already of the release asked for, and the saved file has the same bytes.
    EXPECT_EQ(test::readAll(out + "plan.dwg"), test::readAll(drawing));

    // An extension in capitals counts as given: the file is PLAN2.DWG, not PLAN2.DWG.dwg.
    saveAs(out + "PLAN2.DWG", 1);
    EXPECT_TRUE(QFileInfo::exists(out + "PLAN2.DWG"));
    // Hidden files are listed too, so a temporary file left by the save would show up. Sorted by
    // code units, capitals come first.
    QStringList written = QDir(out).entryList(QDir::Files | QDir::Hidden);
    written.sort();
    EXPECT_EQ(written, QStringList({"PLAN2.DWG", "plan.dwg"}));
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

// "plan" never replaces plan.dwg without the question being asked about it.
TEST_F(SaveAsTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    FormBrowser *v = showFixture();
    if (!v)
        GTEST_SKIP() << "no fixtures or no DWG helper";
    // The user types "plan", but the file at stake is plan.dwg. The extension must be added before
    // the check for an existing file, or the question would never come.
    const QString existing = dir.write("out/plan.dwg", "someone else's drawing");
    prompter.answers = {ui::Answer::No};
    saveAs(dir.path("out/plan"), 1);
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "文件另存为");
    EXPECT_TRUE(prompter.prompts[0].text.startsWith("plan.dwg"));
    EXPECT_EQ(prompter.prompts[0].buttons, ui::Buttons::YesNo);
    // No is the default, so Enter alone does not replace the file.
    EXPECT_EQ(ui::defaultAnswer(prompter.prompts[0]), ui::Answer::No);
    EXPECT_EQ(test::readAll(existing), QByteArray("someone else's drawing"));

    prompter.answers = {ui::Answer::Yes};
    saveAs(dir.path("out/plan"), 1);
    EXPECT_EQ(test::readAll(existing), test::readAll(drawing));
}

// A save that fails says why, under "错误".
TEST_F(SaveAsTest, WhatTheControlCannotWriteIsReported)
{
    FormBrowser *v = showFixture();
    if (!v)
        GTEST_SKIP() << "no fixtures or no DWG helper";
    struct Case {
        const char *name;
        int filter;
        const char *says;
    };
    const Case cases[] = {
        {"out/r2004", 0, "只能保存为图形原有的版本"},
        {"out/web", 3, "没有能写出 DWF 文件的组件"},
        {"missing/plan", 5, "无法写入文件"},
    };
    // "missing" is not made, which is what lets the third case fail at writing.
    dir.mkdir("out");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.prompts.clear();
        // Yes is ready in case a question comes before the error; the checks below look at the
        // last prompt for the same reason.
        prompter.answers = {ui::Answer::Yes};
        saveAs(dir.path(c.name), c.filter);
        ASSERT_FALSE(prompter.prompts.isEmpty());
        EXPECT_EQ(prompter.prompts.last().title, "错误");
        EXPECT_EQ(prompter.prompts.last().icon, ui::Icon::Critical);
        EXPECT_TRUE(prompter.prompts.last().text.contains(QString::fromUtf8(c.says)))
            << prompter.prompts.last().text.toStdString();
    }
    // A failed save leaves nothing in the folder, no half-written file and no hidden one.
    EXPECT_TRUE(QDir(dir.path("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Saved as DXF and BMP it goes through.
    prompter.prompts.clear();
    saveAs(dir.path("out/plan"), 4);
    saveAs(dir.path("out/plan"), 5);
    EXPECT_TRUE(prompter.prompts.isEmpty());
    // The chosen filter gives the extension, 4 for .dxf and 5 for .bmp, so one typed name makes
    // two files. entryList() sorts by name, so the later one comes first.
    EXPECT_EQ(QDir(dir.path("out")).entryList(QDir::Files), QStringList({"plan.bmp", "plan.dxf"}));
}

} // namespace
} // namespace sketra
