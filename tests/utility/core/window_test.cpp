// SPDX-License-Identifier: MIT
// Window: requests to the window manager, through a recording double, and the
// answer where there is no window manager.

#include "utility/core/window.h"

#include <gtest/gtest.h>

namespace {

using brantel::Window;

// Checks which requests Window sends to a window manager, and in what order. Window gets a
// function that supplies the manager; the fixture hands it this double, which writes each change
// it is asked for into calls and answers from its public fields. Questions about the state are not
// recorded, so an empty list means that nothing was changed. Window numbers are logged in decimal:
// 0x400007 reads 4194311.
class RecordingWindowManager final : public wm::WindowManager {
public:
    bool available() override { return running; }
    wm::WindowId activeWindow() override { return active; }
    bool isMinimised(wm::WindowId window) override { return minimised.contains(window); }
    bool activate(wm::WindowId window) override
    {
        calls << QStringLiteral("activate %1").arg(window);
        return activateWorks;
    }
    bool show(wm::WindowId window, bool restore) override
    {
        calls << QStringLiteral("%1 %2").arg(restore ? "restore" : "show").arg(window);
        return true;
    }
    bool setKeepAbove(wm::WindowId window, bool above) override
    {
        calls << QStringLiteral("%1 %2").arg(above ? "above" : "normal").arg(window);
        return true;
    }

    bool running = true;
    bool activateWorks = true;
    wm::WindowId active = 0;
    QList<wm::WindowId> minimised;
    QStringList calls;
};

class WindowTest : public ::testing::Test {
protected:
    com::ComPtr<Window> make()
    {
        return com::ComPtr<Window>(new Window([this] { return manager; }));
    }
    std::shared_ptr<RecordingWindowManager> manager = std::make_shared<RecordingWindowManager>();
};

TEST_F(WindowTest, ToTopActivatesAndShows)
{
    manager->active = 0x200001;
    EXPECT_TRUE(make()->ToTop(0x400007));
    EXPECT_EQ(manager->calls, (QStringList{"activate 4194311", "show 4194311"}));
}

TEST_F(WindowTest, ToTopRestoresAMinimisedWindow)
{
    manager->minimised = {0x400007};
    EXPECT_TRUE(make()->ToTop(0x400007));
    EXPECT_EQ(manager->calls, (QStringList{"activate 4194311", "restore 4194311"}));
}

TEST_F(WindowTest, ToTopOfTheActiveWindowDoesNothingMore)
{
    manager->active = 0x400007;
    // Minimised as well, yet not restored: being the active window is enough to end the work with
    // true.
    manager->minimised = {0x400007};
    EXPECT_TRUE(make()->ToTop(0x400007));
    EXPECT_TRUE(manager->calls.isEmpty());
}

TEST_F(WindowTest, ToTopAnswersWhetherTheActivationWorked)
{
    manager->activateWorks = false;
    EXPECT_FALSE(make()->ToTop(0x400007));
    // The active window is 0 here too, but 0 is no window and may not pass as already active.
    EXPECT_FALSE(make()->ToTop(0));
}

TEST_F(WindowTest, OnTopAndBack)
{
    auto w = make();
    w->OnTop(0x400007, true);
    w->OnTop(0x400007, false);
    EXPECT_EQ(manager->calls, (QStringList{"above 4194311", "normal 4194311"}));
}

TEST_F(WindowTest, WithoutAWindowManagerNothingHappens)
{
    // The manager object is still supplied; it only says that it is not available, and no request
    // may follow.
    manager->running = false;
    auto w = make();
    EXPECT_FALSE(w->ToTop(0x400007));
    w->OnTop(0x400007, true);
    EXPECT_TRUE(manager->calls.isEmpty());
}

TEST(Window, WithoutADisplayToTopIsFalse)
{
    const QByteArray display = qgetenv("DISPLAY");
    // Must happen before the Window is used, so that it finds no display. The checks below do not
    // leave the test early, so the old value is put back for later tests.
    qunsetenv("DISPLAY");
    com::ComPtr<Window> w(new Window());
    EXPECT_FALSE(w->ToTop(0x400007));
    w->OnTop(0x400007, true);
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
}

// The library shows no forms of its own: CloseAll reaches no window manager,
// so it can close none of the caller's windows, and leaves the list it is
// given as it was.
TEST_F(WindowTest, CloseAllClosesNothing)
{
    int connects = 0;
    // Counts how often a manager is asked for; neither building the Window nor CloseAll may do so.
    com::ComPtr<Window> w(new Window([&] {
        ++connects;
        return manager;
    }));
    const com::ComPtr<com::ICollection> notClose = com::newCollection({"FormMain"});
    w->CloseAll(notClose);
    // A null list is accepted like a filled one.
    w->CloseAll(nullptr);
    EXPECT_EQ(connects, 0);
    EXPECT_TRUE(manager->calls.isEmpty());
    EXPECT_EQ(notClose->Count(), 1);
}

} // namespace
