// SPDX-License-Identifier: MIT
// The keyed tool registry: lookup at any depth, designed states, option
// groups, the click signal, status panels and the popup.

#include "platform/controls/smartui.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace controls;

// clang-format off
const ToolSpec barTools[] = {
    //  key            kind                  text          parent        start               image    group
    {"tbrS1",          ToolKind::Separator},
    {"tbrOpen",        ToolKind::Holder,     "打开",        nullptr,      Disabled,           "imgOpen"},
    {"tbrOpenA",       ToolKind::Button,     "A",          "tbrOpen"},
    {"tbrOpenB",       ToolKind::Button,     "B",          "tbrOpen",    Hidden},
    {"tbrThumb",       ToolKind::Option,     "缩略图",      nullptr,      Checked,            nullptr, "view"},
    {"tbrList",        ToolKind::Option,     "列表",        nullptr,      Enabled,            nullptr, "view"},
    {"tbrFilter",      ToolKind::Holder,     "文件过滤"},
    {"tbrFilterAll",   ToolKind::Option,     "全部",        "tbrFilter",  Enabled,            nullptr, "filter"},
    {"tbrFilterDwg",   ToolKind::Option,     "Dwg",        "tbrFilter",  Checked,            nullptr, "filter"},
    {"tbrSee",         ToolKind::Button,     "查看",        nullptr,      Disabled | Hidden},
    {"tbrOpenA",       ToolKind::Button,     "again"},     // repeated key: skipped
};
// clang-format on

class SmartUITest : public ::testing::Test {
protected:
    // The fixture holds the window, so each test gets a fresh one that outlives the SmartUI
    // objects, which are locals of the test bodies. It is never shown, so no check here may depend
    // on being on screen.
    QMainWindow window;
};

// The table has eleven rows but ten different keys. The last row repeats "tbrOpenA" and must add
// nothing to keys(), which otherwise follows the order of the table, held tools included.
TEST_F(SmartUITest, FindsEveryToolByItsKeyAtAnyDepth)
{
    QStringList asked;
    // The callback notes each image name it is asked for and hands back a null icon, so the test
    // needs no image files.
    SmartUI bar(SmartUI::Style::ToolBar, barTools, &window, [&](const QString &k) { asked << k; return QIcon(); });
    EXPECT_EQ(bar.keys(), QStringList({"tbrS1", "tbrOpen", "tbrOpenA", "tbrOpenB", "tbrThumb", "tbrList", "tbrFilter",
                                       "tbrFilterAll", "tbrFilterDwg", "tbrSee"}));
    for (const QString &k : bar.keys()) {
        SCOPED_TRACE(k.toStdString());
        // A null tool ends the test here, before the next line calls key() through it.
        ASSERT_NE(bar.tool(k), nullptr);
        EXPECT_EQ(bar.tool(k)->key(), k);
    }
    EXPECT_EQ(bar.tool("tbropena"), nullptr); // keys are case-sensitive
    EXPECT_EQ(bar.tool("nothing"), nullptr);
    // Of the two rows with this key the first one counts: its text is "A", not "again".
    EXPECT_EQ(bar.tool("tbrOpenA")->text(), "A");
    // Only the row of "tbrOpen" names an image. Rows whose image is null must not reach the
    // callback, and the one name is asked for once.
    EXPECT_EQ(asked, QStringList({"imgOpen"}));
    // Held tools sit in their holder's menu.
    EXPECT_TRUE(bar.tool("tbrOpen")->menu()->actions().contains(bar.tool("tbrOpenA")->action()));
    // widgetForAction() gives the widget that the tool bar made for the action. The cast yields
    // null, caught below, if that is not a tool button.
    auto *button = qobject_cast<QToolButton *>(qobject_cast<QToolBar *>(bar.widget())->widgetForAction(bar.tool("tbrOpen")->action()));
    ASSERT_NE(button, nullptr);
    // With InstantPopup a press opens the menu at once and does not trigger the button's own
    // action, so a holder on the bar only opens.
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
}

TEST_F(SmartUITest, DesignedStatesAreApplied)
{
    SmartUI bar(SmartUI::Style::ToolBar, barTools, &window);
    struct Case {
        const char *key;
        bool enabled, visible, checked;
    };
    // The flags act independently: "tbrOpenB" is Hidden yet enabled, while "tbrSee" has both flags
    // and loses both. "tbrOpenA" stays enabled although its holder "tbrOpen" is disabled, since a
    // tool answers for itself and not for its holder.
    const Case cases[] = {
        {"tbrOpen", false, true, false},  {"tbrOpenA", true, true, false},  {"tbrOpenB", true, false, false},
        {"tbrThumb", true, true, true},   {"tbrList", true, true, false},   {"tbrFilterDwg", true, true, true},
        {"tbrFilterAll", true, true, false}, {"tbrSee", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const Tool *t = bar.tool(c.key);
        EXPECT_EQ(t->isEnabled(), c.enabled);
        // This is the tool's designed visibility, true here even though the window around the bar
        // has not been shown.
        EXPECT_EQ(t->isVisible(), c.visible);
        EXPECT_EQ(t->isChecked(), c.checked);
    }
}

TEST_F(SmartUITest, CheckingAnOptionLeavesItTheOnlyCheckedOneOfItsGroup)
{
    SmartUI bar(SmartUI::Style::ToolBar, barTools, &window);
    QStringList clicks;
    // The connection is made before the first setChecked(), so that a signal sent by mistake would
    // be caught at the end.
    QObject::connect(&bar, &SmartUI::toolClick, [&](const QString &k) { clicks << k; });

    // "tbrThumb" starts checked in the group "view", so this moves the mark from it to "tbrList".
    bar.tool("tbrList")->setChecked(true);
    EXPECT_TRUE(bar.tool("tbrList")->isChecked());
    EXPECT_FALSE(bar.tool("tbrThumb")->isChecked());
    // Other groups keep their marks.
    EXPECT_TRUE(bar.tool("tbrFilterDwg")->isChecked());
    // Now the same in the group "filter", whose tools sit in a holder's menu: the mark moves from
    // "tbrFilterDwg", and the one just set in "view" must stay.
    bar.tool("tbrFilterAll")->setChecked(true);
    EXPECT_FALSE(bar.tool("tbrFilterDwg")->isChecked());
    EXPECT_TRUE(bar.tool("tbrList")->isChecked());
    // Marks set by code are no clicks.
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(SmartUITest, AClickReportsTheToolsKeyOnce)
{
    SmartUI bar(SmartUI::Style::ToolBar, barTools, &window);
    QStringList clicks;
    QObject::connect(&bar, &SmartUI::toolClick, [&](const QString &k) { clicks << k; });
    bar.tool("tbrOpenA")->action()->trigger();
    // This option is already checked from the start; clicking it again is still reported.
    bar.tool("tbrThumb")->action()->trigger();
    bar.tool("tbrFilterAll")->action()->trigger();
    // A disabled tool cannot be clicked.
    bar.tool("tbrSee")->action()->trigger();
    // One key for each enabled trigger. The click on "tbrFilterAll" also unchecks "tbrFilterDwg",
    // and that side effect must not add a key of its own.
    EXPECT_EQ(clicks, QStringList({"tbrOpenA", "tbrThumb", "tbrFilterAll"}));
    EXPECT_TRUE(bar.tool("tbrFilterAll")->isChecked());
}

TEST_F(SmartUITest, StatesChangeAndTheBarShowsOrHides)
{
    SmartUI bar(SmartUI::Style::ToolBar, barTools, &window);
    Tool *see = bar.tool("tbrSee");
    see->setEnabled(true);
    see->setVisible(true);
    EXPECT_TRUE(see->isEnabled());
    EXPECT_TRUE(see->isVisible());
    see->setText(u"查看(&S)"_qs);
    // The "&" only marks the shortcut letter in the text, so the tool tip must drop it: "(&S)"
    // becomes "(S)".
    EXPECT_EQ(see->action()->toolTip(), u"查看(S)"_qs);

    EXPECT_TRUE(bar.isVisible());
    bar.setVisible(false);
    EXPECT_FALSE(bar.isVisible());
    // isHidden() is asked because isVisible() would be false for any widget in a window that is
    // not shown; this one tells that the bar itself was hidden.
    EXPECT_TRUE(bar.widget()->isHidden());
    bar.setEnabled(false);
    EXPECT_FALSE(bar.isEnabled());
    EXPECT_FALSE(bar.widget()->isEnabled());
    // The tool's own state is kept for when the bar comes back.
    EXPECT_TRUE(see->isEnabled());
}

TEST_F(SmartUITest, AHolderKeepsItsOwnStateWhenItsBarIsTurnedOffAndOnAgain)
{
    SmartUI bar(SmartUI::Style::ToolBar, barTools, &window);
    auto *toolbar = qobject_cast<QToolBar *>(bar.widget());
    Tool *open = bar.tool("tbrOpen");
    Tool *filter = bar.tool("tbrFilter");
    // Reads the state of the button on the bar, which is a separate widget: it can go out of step
    // with the tool's own state and with its action, so the test looks at all three.
    const auto buttonOn = [&](Tool *t) { return toolbar->widgetForAction(t->action())->isEnabled(); };
    EXPECT_FALSE(buttonOn(open));
    // Off and on again must be neutral: "tbrOpen" was designed Disabled and stays so, while the
    // button of "tbrFilter", enabled by design, has to come back.
    bar.setEnabled(false);
    bar.setEnabled(true);
    EXPECT_FALSE(open->isEnabled());
    EXPECT_FALSE(open->action()->isEnabled());
    EXPECT_FALSE(buttonOn(open));
    EXPECT_TRUE(buttonOn(filter));

    open->setEnabled(true);
    EXPECT_TRUE(buttonOn(open));
    // Turned on while its bar is off, it comes on with the bar.
    bar.setEnabled(false);
    // Both changes happen while the bar is off. The tool ends enabled, but its button may only
    // come on when the bar does.
    filter->setEnabled(false);
    filter->setEnabled(true);
    // The tool itself is enabled by now; its button is off only because the bar is.
    EXPECT_FALSE(buttonOn(open));
    bar.setEnabled(true);
    EXPECT_TRUE(buttonOn(open));
    EXPECT_TRUE(buttonOn(filter));
    EXPECT_TRUE(filter->action()->isEnabled());
}

// clang-format off
const ToolSpec statusTools[] = {
    {"sbrList",     ToolKind::Panel,    nullptr, nullptr, Enabled, nullptr, nullptr, nullptr, 280},
    {"sbrFile",     ToolKind::Panel,    nullptr, nullptr, Enabled, nullptr, nullptr, nullptr, 173},
    {"sbrProgress", ToolKind::Progress, nullptr, nullptr, Enabled, nullptr, nullptr, nullptr, 147},
    {"sbrSpring",   ToolKind::Spring},
};
// clang-format on

TEST_F(SmartUITest, StatusPanelsHoldTextAndAProgressValue)
{
    SmartUI status(SmartUI::Style::StatusBar, statusTools, &window);
    ASSERT_NE(qobject_cast<QStatusBar *>(status.widget()), nullptr);
    Tool *list = status.tool("sbrList");
    list->setText(u" 总共 0 个文件"_qs);
    EXPECT_EQ(list->text(), u" 总共 0 个文件"_qs);
    // The width is the last value of the panel's row in statusTools, and it holds before the
    // window is shown.
    EXPECT_EQ(list->widget()->width(), 280);

    Tool *progress = status.tool("sbrProgress");
    struct Case {
        int given, kept;
    };
    // Values are kept within 0 to 100: 130 becomes 100 and -5 becomes 0, while both ends
    // themselves pass unchanged.
    for (const Case c : {Case{15, 15}, Case{100, 100}, Case{130, 100}, Case{-5, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.given);
        progress->setValue(c.given);
        EXPECT_EQ(progress->value(), c.kept);
    }
    // The whole text is the panel's tool tip, whatever the panel's width.
    EXPECT_EQ(list->widget()->toolTip(), u" 总共 0 个文件"_qs);
    list->setText({});
    // Clearing the text must clear the tool tip with it, or the old text would still show on
    // hovering.
    EXPECT_EQ(list->widget()->toolTip(), u""_qs);
    // A panel widens to show whole texts, and never narrows below its design.
    auto *label = qobject_cast<QLabel *>(list->widget());
    const QString wide = u" 总共搜索到 2001 个文件, 分为 81 页显示, 当前为第 81 页 and some more"_qs;
    // fitTexts() takes sample texts the panel must have room for. It changes the width only, so
    // the text stays empty until setText().
    list->fitTexts({u"x"_qs, wide});
    EXPECT_EQ(list->text(), u""_qs);
    list->setText(wide);
    // With the wide text set, the size hint is the width that text needs, so the label shows it
    // uncut.
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GT(label->width(), 280);
    Tool *file = status.tool("sbrFile");
    file->fitTexts({u"x"_qs});
    // "x" needs far less than the designed 173, which therefore stays as the lower limit.
    EXPECT_EQ(file->widget()->width(), 173);

    // Panels are never clicked as tools, and text panels have no value.
    EXPECT_EQ(list->action(), nullptr);
    EXPECT_EQ(list->value(), 0);
}

// clang-format off
const ToolSpec popupTools[] = {
    {"drpMenu",      ToolKind::Holder},
    {"drpOpen",      ToolKind::Holder,    "用AutoCAD打开", "drpMenu", Disabled},
    {"drpOpenR14",   ToolKind::Button,    "AutoCAD R14",  "drpOpen"},
    {"drpS1",        ToolKind::Separator, nullptr,        "drpMenu"},
    {"drpRefresh",   ToolKind::Button,    "刷新(&R)",      "drpMenu"},
};
// Rows name their holder by key, and the holder's row comes first. The "F5" at the end is the
// shortcut as text.
const ToolSpec menuTools[] = {
    {"mnuView",      ToolKind::Holder,    "查看(&V)"},
    {"mnuToolBar",   ToolKind::Check,     "工具栏(&T)",    "mnuView",  Checked},
    {"mnuRefresh",   ToolKind::Button,    "刷新(&R)",      "mnuView",  Enabled, nullptr, nullptr, "F5"},
};
// clang-format on

TEST_F(SmartUITest, APopupOpensAHoldersToolsAndReportsTheirClicks)
{
    SmartUI popup(SmartUI::Style::Popup, popupTools, &window);
    // A popup has no bar to place in the window, so there is no widget; its tools are reached
    // through the menus of its holders.
    EXPECT_EQ(popup.widget(), nullptr);
    QStringList clicks;
    QObject::connect(&popup, &SmartUI::toolClick, [&](const QString &k) { clicks << k; });

    QMenu *root = popup.tool("drpMenu")->menu();
    ASSERT_NE(root, nullptr);
    // The three are "drpOpen", the separator and "drpRefresh". "drpOpenR14" belongs to the submenu
    // of "drpOpen" and is not counted here.
    EXPECT_EQ(root->actions().size(), 3);
    // popup() returns while the menu is still open, which is why the next line can see it and the
    // test has to hide it itself.
    EXPECT_TRUE(popup.popup("drpMenu", QPoint(10, 10)));
    EXPECT_TRUE(root->isVisible());
    root->hide();
    EXPECT_FALSE(popup.popup("drpRefresh", QPoint(10, 10))); // holds nothing
    // An unknown key is answered with false, just like a tool without a menu.
    EXPECT_FALSE(popup.popup("nothing", QPoint(10, 10)));

    popup.tool("drpRefresh")->action()->trigger();
    EXPECT_EQ(clicks, QStringList({"drpRefresh"}));

    popup.setEnabled(false);
    // The same call succeeded above; turning the whole registry off is what refuses it now.
    EXPECT_FALSE(popup.popup("drpMenu", QPoint(10, 10)));
}

TEST_F(SmartUITest, MenuBarItemsCarryTheirShortcutsAndChecks)
{
    SmartUI menus(SmartUI::Style::MenuBar, menuTools, &window);
    auto *bar = qobject_cast<QMenuBar *>(menus.widget());
    ASSERT_NE(bar, nullptr);
    // Only "mnuView" has no parent, so it alone stands on the bar; the other two rows are inside
    // its menu.
    EXPECT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(menus.tool("mnuRefresh")->action()->shortcut(), QKeySequence(Qt::Key_F5));
    Tool *toolBar = menus.tool("mnuToolBar");
    EXPECT_TRUE(toolBar->isChecked());
    QStringList clicks;
    QObject::connect(&menus, &SmartUI::toolClick, [&](const QString &k) { clicks << k; });
    toolBar->action()->trigger(); // a click inverts the check and is reported
    EXPECT_FALSE(toolBar->isChecked());
    toolBar->setChecked(true);
    // Still one entry: the setChecked() after the click changed the mark back without being
    // reported.
    EXPECT_EQ(clicks, QStringList({"mnuToolBar"}));
}

} // namespace
