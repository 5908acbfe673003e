// SPDX-License-Identifier: MIT
// The desktop's windows on an X server of the test's own with openbox as its
// window manager, against windows of ours that write down the keys they get.

#include "platform/desktopwindows/desktopwindows.h"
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

using sketra::test::KeyRecorderWindow;
using sketra::test::TestDir;
using sketra::test::XServer;

// Without a display connect() still gives an object, used here without a null check, and each call
// on it answers with its empty value: no windows, focus 0, false.
TEST(DesktopWindows, WithoutADisplayThereIsNoWindow)
{
    // The variable belongs to the whole process, so it is kept and put back at the end for the
    // tests that run afterwards.
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    auto desktop = desktopwin::connect();
    EXPECT_TRUE(desktop->topLevelWindows().empty());
    EXPECT_EQ(desktop->focusedWindow(), 0u);
    EXPECT_FALSE(desktop->typeText(u"a"));
    EXPECT_FALSE(desktopwin::waitForFocus(*desktop, 1, 10));
    // qgetenv() gives an empty array for an unset variable too; then it simply stays unset.
    if (!saved.isEmpty())
        qputenv("DISPLAY", saved);
}

#ifdef SKETRA_HAVE_XCB

// Looks for an exact caption. The list runs from the topmost window down, so of several with the
// same caption the topmost is returned.
std::optional<desktopwin::TopLevelWindow> findWindow(desktopwin::DesktopWindows &d, const QString &caption)
{
    for (const auto &w : d.topLevelWindows())
        if (w.caption == caption)
            return w;
    return std::nullopt;
}

// Each test runs on an X server of its own, so windows and focus left by one test cannot disturb
// another.
class DesktopWindowsOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No display means the server could not be had on this machine: the test is skipped with
        // the reason, not failed.
        if (screen.display().isEmpty())
            GTEST_SKIP() << screen.missing().toStdString();
        desktop = desktopwin::XcbDesktopWindows::open(screen.display());
        manager = wm::XcbWindowManager::open(screen.display());
        // A failed assertion in SetUp() keeps the test body from running, so the bodies use both
        // pointers unchecked.
        ASSERT_TRUE(desktop);
        ASSERT_TRUE(manager);
    }
    // Brings the window to the front as the program does and waits for the focus.
    void bringToFront(quint32 id)
    {
        ASSERT_TRUE(manager->activate(id));
        // Activating is a request that the window manager carries out in its own time; keys typed
        // before the focus arrives would go to another window.
        ASSERT_TRUE(desktopwin::waitForFocus(*desktop, id, 120000));
    }

    // Declared first and so destroyed last: both connections below are closed before their server
    // goes away.
    XServer screen{XServer::Manager::Openbox};
    TestDir dir;
    std::unique_ptr<desktopwin::XcbDesktopWindows> desktop;
    std::unique_ptr<wm::XcbWindowManager> manager;
};

TEST_F(DesktopWindowsOnScreen, ListsTheTopLevelWindowsWithTheirCaptionsTopmostFirst)
{
    KeyRecorderWindow acad(screen.display(), "AutoCAD 2006 - [a.dwg]", dir.path("acad.keys"));
    KeyRecorderWindow other(screen.display(), "图纸目录 — 记事本", dir.path("other.keys"));
    ASSERT_TRUE(acad.shown() && other.shown());
    bringToFront(other.id());

    const auto windows = desktop->topLevelWindows();
    // The list may hold windows besides these two, so only ours are picked out, in the order
    // given.
    std::vector<desktopwin::TopLevelWindow> ours;
    for (const auto &w : windows)
        if (w.id == acad.id() || w.id == other.id())
            ours.push_back(w);
    // The count must be right before the elements are indexed below.
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0], (desktopwin::TopLevelWindow{other.id(), "图纸目录 — 记事本"}));
    EXPECT_EQ(ours[1], (desktopwin::TopLevelWindow{acad.id(), "AutoCAD 2006 - [a.dwg]"}));
    EXPECT_EQ(desktop->focusedWindow(), other.id());

    bringToFront(acad.id());
    EXPECT_EQ(desktop->focusedWindow(), acad.id());
    // Raising the other window must turn the order round, which shows that the list follows the
    // stacking and not the order of creation.
    EXPECT_EQ(desktop->topLevelWindows().front().id, acad.id());
}

TEST_F(DesktopWindowsOnScreen, TypesKeysIntoTheFocusedWindow)
{
    KeyRecorderWindow acad(screen.display(), "AutoCAD 2006 - [a.dwg]", dir.path("acad.keys"));
    KeyRecorderWindow other(screen.display(), "other", dir.path("other.keys"));
    ASSERT_TRUE(acad.shown() && other.shown());
    const auto found = findWindow(*desktop, "AutoCAD 2006 - [a.dwg]");
    ASSERT_TRUE(found);
    bringToFront(found->id);

    ASSERT_TRUE(desktop->typeText(u"\x1b"));
    // Capitals and shifted signs, and characters no key of the keyboard has.
    const QString command = "(command \"script\" \"/srv/图纸 Ä/Temp.scr\")";
    ASSERT_TRUE(desktop->typeText(command + "\r"));
    // The recorder writes Escape and Enter as names in angle brackets; the other characters stand
    // for themselves.
    const QString expected = "<Esc>" + command + "<Enter>";
    EXPECT_EQ(acad.keys(expected.size()), expected);
    // The second window is open all the time and must get none of the keys.
    EXPECT_EQ(other.keys(), "");
}

TEST_F(DesktopWindowsOnScreen, ManyCharactersWithoutKeysAreTypedInTurn)
{
    KeyRecorderWindow window(screen.display(), "many", dir.path("many.keys"));
    ASSERT_TRUE(window.shown());
    bringToFront(window.id());
    // More different characters than a keyboard has spare key codes.
    QString text;
    // Sixty different characters, U+4E00 to U+4E3B, so one that is lost, doubled or out of turn
    // shows in the comparison.
    for (char16_t c = 0x4e00; c < 0x4e00 + 60; ++c)
        text += QChar(c);
    ASSERT_TRUE(desktop->typeText(text));
    EXPECT_EQ(window.keys(text.size()), text);
}

TEST_F(DesktopWindowsOnScreen, ATextWithAnotherControlCharacterIsNotTypedAtAll)
{
    KeyRecorderWindow window(screen.display(), "AutoCAD 2006 - [a.dwg]", dir.path("acad.keys"));
    ASSERT_TRUE(window.shown());
    bringToFront(window.id());
    EXPECT_FALSE(desktop->typeText(u"ab\x01"));
    // The "z" is a marker: had "a" or "b" been typed before the refusal, it would stand ahead of
    // "z" in the record.
    ASSERT_TRUE(desktop->typeText(u"z"));
    EXPECT_EQ(window.keys(1), "z");
}

// The window is shown, yet it is neither listed nor focused: both answers depend on a window
// manager, and none runs here.
TEST(DesktopWindowsWithoutManager, ABareServerListsNoWindow)
{
    XServer screen;
    if (screen.display().isEmpty())
        GTEST_SKIP() << screen.missing().toStdString();
    TestDir dir;
    KeyRecorderWindow window(screen.display(), "AutoCAD 2006 - [a.dwg]", dir.path("acad.keys"));
    ASSERT_TRUE(window.shown());
    auto desktop = desktopwin::XcbDesktopWindows::open(screen.display());
    ASSERT_TRUE(desktop);
    EXPECT_TRUE(desktop->topLevelWindows().empty());
    EXPECT_EQ(desktop->focusedWindow(), 0u);
}

#endif

} // namespace
