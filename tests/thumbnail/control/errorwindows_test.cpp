// SPDX-License-Identifier: MIT
// While a control lives, top-level windows announcing an error (" Error" in
// the caption, or "Fax4Decode Error" in any case) are closed before they
// show; every other window shows as usual, and so do all once the last
// control has gone.

#include "thumbnail/control/errorwindows.h"
#include "thumbnail/control/thumbnailctrl.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace thumbnail;

struct Shown {
    bool reachedTheScreen = false; // its window was made visible at all
    bool openAfterwards = false;   // still open once pending events ran
};

Shown showWindow(const QString &caption)
{
    QWidget window;
    window.setWindowTitle(caption);
    window.show();
    Shown s;
    s.reachedTheScreen = window.windowHandle() && window.windowHandle()->isVisible();
    QCoreApplication::processEvents();
    s.openAfterwards = window.isVisible();
    return s;
}

const struct Case {
    const char *caption;
    bool refused;
} cases[] = {
    {"GeoView/DLL Error", true}, {"Save Error", true},  {"fax4decode error", true}, {"FAX4DECODE ERROR", true},
    {"Fax4Decode Error", true},  {"Two Errors", true},  {"Error", false},          {"Errors found", false},
    {"Save error", false},       {"Sketra", false},     {"", false},
};

TEST(ErrorWindows, TheRuleOfTheCaption)
{
    for (const Case &c : cases)
        EXPECT_EQ(isRefusedCaption(QString::fromUtf8(c.caption)), c.refused) << c.caption;
}

TEST(ErrorWindows, WhileAControlLivesErrorWindowsAreClosedBeforeTheyShow)
{
    auto control = std::make_unique<CThumbNailCtrl>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        const Shown s = showWindow(QString::fromUtf8(c.caption));
        EXPECT_EQ(s.reachedTheScreen, !c.refused);
        EXPECT_EQ(s.openAfterwards, !c.refused);
    }
    // A window whose caption changes shows again.
    QWidget window;
    window.setWindowTitle("Save Error");
    window.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.isVisible());
    window.setWindowTitle("Saved");
    window.show();
    EXPECT_TRUE(window.windowHandle()->isVisible());

    // With the last control gone, the rule goes too.
    control.reset();
    EXPECT_TRUE(showWindow("GeoView/DLL Error").reachedTheScreen);
}

TEST(ErrorWindows, AModalErrorBoxEndsAsCancelledWithoutShowing)
{
    CThumbNailCtrl control;
    QMessageBox box(QMessageBox::Critical, "GeoView/DLL Error", "Cannot open the projection table.",
                    QMessageBox::Yes | QMessageBox::No);
    bool seen = false;
    // Should the box reach the screen after all: note it and answer it, so
    // that the test goes on.
    QTimer::singleShot(0, &box, [&] {
        if (box.windowHandle() && box.windowHandle()->isVisible()) {
            seen = true;
            box.done(QMessageBox::Yes);
        }
    });
    const int answer = box.exec();
    EXPECT_FALSE(seen);
    EXPECT_NE(answer, int(QMessageBox::Yes));
    EXPECT_FALSE(box.isVisible());
}

} // namespace
