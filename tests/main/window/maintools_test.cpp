// SPDX-License-Identifier: MIT
// The main window's tool tables, made from its command table: every key
// where it belongs, the states tools start in, the bar order, which command
// each key runs, the per-release rows, the commands still to come and the
// commands that follow the file list's selection.

#include "main/cad/autocadreleases.h"
#include "main/browser/selection.h"
#include "main/window/commandtable.h"
#include "main/window/maintools.h"
#include "selectionmatrix.h"
#include "tooltables.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using controls::ToolKind;
using controls::ToolSpec;
using test::findTool;
using test::keysOf;

// Walks each table once from top to bottom, remembering the keys already passed. A duplicate shows
// up as a key met before, and a child listed above its holder shows up as a parent not met yet.
TEST(MainTools, KeysAreUniqueAndHoldersComeFirst)
{
    for (auto tools : {menuTools(), toolbarTools(), popupTools(), statusTools()}) {
        // The set starts empty for each table, so keys must be unique within one table; the same
        // key in two tables would not fail here.
        QSet<QString> seen;
        for (const ToolSpec &t : tools) {
            SCOPED_TRACE(t.key);
            EXPECT_FALSE(seen.contains(t.key));
            if (t.parent) {
                // An assertion that ends the test, because the next line dereferences what
                // findTool returns for this parent.
                ASSERT_TRUE(seen.contains(t.parent));
                EXPECT_EQ(findTool(tools, t.parent)->kind, ToolKind::Holder);
            }
            // Added only after the parent check, so a tool that names itself as its parent fails
            // too.
            seen.insert(t.key);
        }
    }
}

// Compares whole key lists in order, so a key that is added, dropped or moved fails, separators
// included. An intended change to a bar has to be made in these lists as well.
TEST(MainTools, TheToolBarKeepsItsOrderAndSeparators)
{
    EXPECT_EQ(keysOf(toolbarTools()),
              QStringList({"tbrS1", "tbrOpenCAD", "tbrInsertBlock", "tbrS6", "tbrSee", "tbrS2", "tbrViewThumb",
                           "tbrViewList", "tbrViewReport", "tbrS3", "tbrFilterMode", "tbrS4", "tbrRefresh", "tbrS5",
                           "tbrProperty", "tbrS7", "tbrOpenCdr9", "tbrOpenCdr10", "tbrS8", "tbrSetting"}));
    // With a second argument keysOf gives the tools under that holder; without one it gives the
    // top level. The releases run from the newest to the oldest.
    EXPECT_EQ(keysOf(toolbarTools(), "tbrOpenCAD"),
              QStringList({"tbrOpenCadR2007", "tbrOpenCadR2006", "tbrOpenCadR2005", "tbrOpenCadR2004",
                           "tbrOpenCadR2002", "tbrOpenCadR2000", "tbrOpenCadR14"}));
    EXPECT_EQ(keysOf(toolbarTools(), "tbrFilterMode"), QStringList({"tbrFilterFile", "tbrDwgFile", "tbrAllFile"}));
    // The right-click menu has a single top-level entry, its root, and the commands hang below
    // that one.
    EXPECT_EQ(keysOf(popupTools()), QStringList({PopupRoot}));
    EXPECT_EQ(keysOf(popupTools(), PopupRoot),
              QStringList({"drpOpenCAD", "drpInsertBlock", "drpS1", "drpSee", "drpOpenProc", "drpChange", "drpS2",
                           "drpOpenCdr", "drpS3", "drpCut", "drpCopy", "drpXcopy", "drpProCopy", "drpProPaste", "drpS4",
                           "drpCopyTo", "drpMoveTo", "drpDelete", "drpRename", "drpPaste", "drpS5", "drpViewMode",
                           "drpFilterMode", "drpS6", "drpSelectAll", "drpRefresh", "drpS7", "drpProperty"}));
    EXPECT_EQ(keysOf(statusTools()), QStringList({"sbrList", "sbrFile", "sbrDwg", "sbrProgress", "sbrSpring"}));
    EXPECT_EQ(keysOf(menuTools()), QStringList({"mnuFile", "mnuEdit", "mnuView", "mnuWindow", "mnuHelp"}));
    EXPECT_EQ(keysOf(menuTools(), "mnuHelp"), QStringList({"mnuReadme", "mnuS13", "mnuQXWebsite", "mnuAbout"}));
}

// Looks up a sample of keys across the menu, tool bar and popup tables and compares their start
// flags, then checks a few shortcuts, a width and a kind.
TEST(MainTools, ToolsStartInTheirDesignedStates)
{
    using namespace controls;
    struct Case {
        std::span<const ToolSpec> table;
        const char *key;
        // Holds one flag or several joined with a bitwise or, as in Hidden | Disabled.
        unsigned start;
    };
    const Case cases[] = {
        {toolbarTools(), "tbrOpenCAD", Disabled},      {toolbarTools(), "tbrSee", Disabled},
        {toolbarTools(), "tbrViewThumb", Checked},      {toolbarTools(), "tbrFilterFile", Checked},
        {toolbarTools(), "tbrS7", Hidden},              {toolbarTools(), "tbrOpenCdr10", Hidden | Disabled},
        {toolbarTools(), "tbrRefresh", Enabled},        {popupTools(), "drpOpenCdr", Hidden | Disabled},
        {popupTools(), "drpS2", Hidden},                {popupTools(), "drpViewThumb", Checked},
        {popupTools(), "drpSelectAll", Enabled},        {popupTools(), "drpPaste", Disabled},
        {menuTools(), "mnuToolBar", Checked},           {menuTools(), "mnuPreWindow", Checked},
        {menuTools(), "mnuSee", Disabled},              {menuTools(), "mnuWindow", Hidden},
        {menuTools(), "mnuS7", Hidden},                 {menuTools(), "mnuS8", Enabled},
        {menuTools(), "mnuSelectAll", Hidden},          {menuTools(), "mnuQXWebsite", Hidden},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const ToolSpec *t = findTool(c.table, c.key);
        // Stops before the dereference below when a key is missing from its table; the trace names
        // the key.
        ASSERT_NE(t, nullptr);
        // The flags must match exactly, not just contain the expected one: tbrS7 is Hidden alone,
        // and would fail if it were also Disabled, as tbrOpenCdr10 is.
        EXPECT_EQ(t->start, c.start);
    }
    // Shortcuts are C strings, so their characters are compared and not their addresses.
    EXPECT_STREQ(findTool(menuTools(), "mnuSetting")->shortcut, "Ctrl+E");
    EXPECT_STREQ(findTool(menuTools(), "mnuQuit")->shortcut, "Ctrl+Q");
    EXPECT_STREQ(findTool(menuTools(), "mnuViewReport")->shortcut, "F9");
    EXPECT_EQ(findTool(statusTools(), "sbrList")->width, 280);
    EXPECT_EQ(findTool(statusTools(), "sbrProgress")->kind, ToolKind::Progress);
}

// First checks chosen pairs, then sweeps both tables. A tool bar or popup key usually maps to the
// menu's key, as tbrSee and drpSee both give mnuSee, while drpCut has no menu twin here and gives
// itself.
TEST(MainTools, EveryToolKeyRunsAMenuCommandOrItsOwn)
{
    struct Case {
        const char *tool;
        const char *command;
    };
    const Case cases[] = {
        {"tbrSee", "mnuSee"},           {"drpSee", "mnuSee"},
        {"tbrOpenCadR14", "mnuOpenCadR14"}, {"drpInsertBlock2000", "mnuInsertBlock2000"},
        {"tbrDwgFile", "mnuDwgFile"},   {"drpDwgFile", "mnuDwgFile"},
        {"tbrViewReport", "mnuViewReport"}, {"drpRefresh", "mnuRefresh"},
        {"tbrSetting", "mnuSetting"},   {"drpProperty", "mnuProperty"},
        {"drpCut", "drpCut"},           {"drpOpenProc", "drpOpenProc"},
        // Nothing: separators, holders, the CorelDraw keys, keys in another case.
        {"tbrS1", ""},                  {"tbrOpenCAD", ""},
        {"tbrOpenCdr9", ""},            {"drpOpenCdr10", ""},
        {"drpMenu", ""},                {"tbrsee", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        EXPECT_EQ(commandOfTool(c.tool), QString(c.command));
    }
    // Every command named is a menu item or a popup key of the tables.
    for (auto tools : {toolbarTools(), popupTools()}) {
        for (const ToolSpec &t : tools) {
            const QString command = commandOfTool(t.key);
            // Keys that run nothing are left out of the sweep, so what follows applies only to
            // tools with a command.
            if (command.isEmpty())
                continue;
            SCOPED_TRACE(t.key);
            // The popup table is searched as well because a command such as drpOpenProc goes by
            // its popup key.
            EXPECT_TRUE(findTool(menuTools(), command) || findTool(popupTools(), command));
            // A holder that came back with a command would fail here.
            EXPECT_NE(t.kind, ToolKind::Holder);
        }
    }
}

// Builds the expected keys from each release's name and checks both directions: a release flagged
// for the main window must have its commands, and one that is not must have none.
TEST(MainTools, EachReleaseOfTheMainWindowHasItsItemsInAllThreePlaces)
{
    for (const cad::AutoCadRelease &r : cad::autoCadReleases()) {
        SCOPED_TRACE(r.release);
        // The name is the end of every key below. For 2000 the keys are mnuOpenCadR2000 and
        // mnuInsertBlock2000; only the open keys have an R before the name.
        const QString name = cad::keyName(r);
        const Command *open = commandOf("mnuOpenCadR" + name);
        const Command *insert = commandOf("mnuInsertBlock" + name);
        ASSERT_EQ(open != nullptr, r.mainWindow);
        // Inserting needs both flags, so a release outside the main window must have no insert
        // command even if its insert flag is set.
        ASSERT_EQ(insert != nullptr, r.mainWindow && r.insert);
        // Without an open command the release is outside the main window, and the line above has
        // already shown that it has no insert command either.
        if (!open)
            continue;
        // Compares pointers: the tool bar and popup keys must lead to the very same command row as
        // the menu key, so its value and group need checking only once.
        EXPECT_EQ(commandOf("tbrOpenCadR" + name), open);
        EXPECT_EQ(commandOf("drpOpenCadR" + name), open);
        EXPECT_STREQ(open->menu.text, r.caption);
        EXPECT_EQ(open->value, r.release);
        EXPECT_EQ(open->group, CommandGroup::OpenCad);
        EXPECT_EQ(QString(open->image), "imgOpenCadR" + name);
        if (insert) {
            EXPECT_EQ(commandOf("tbrInsertBlock" + name), insert);
            EXPECT_EQ(commandOf("drpInsertBlock" + name), insert);
            EXPECT_EQ(insert->value, r.release);
            EXPECT_EQ(insert->group, CommandGroup::InsertBlock);
        }
    }
}

// A page build turns off what needs an item or changes files, in both bars,
// and gives back only the options when it ends; the right-click menu is
// closed meanwhile and keeps its states.
TEST(MainTools, APageBuildTurnsOffTheCommandsOnItemsAndGivesBackTheOptions)
{
    // Compared as sets, so order does not matter. The function is called twice, so both calls must
    // hand back the same container for begin and end to form one range.
    EXPECT_EQ(QSet<QString>(keysOffWhileBuilding().begin(), keysOffWhileBuilding().end()),
              QSet<QString>({"mnuOpenCAD", "tbrOpenCAD", "mnuInsertBlock", "tbrInsertBlock", "mnuSee", "tbrSee",
                             "mnuCopyTo", "mnuMoveTo", "mnuDelete", "mnuRename", "mnuProperty", "tbrProperty",
                             "mnuSetting", "tbrSetting"}));
    // Here the order counts. Of the 14 keys turned off, these two come back and the other 12 are
    // not in the list.
    EXPECT_EQ(keysBackAfterBuilding(), QStringList({"mnuSetting", "tbrSetting"}));
}

// ---- The commands that follow the selection ------------------------------------------------

// The table's selection column, through the item click's rules, gives each
// key its state over the four kinds of selection.
TEST(MainTools, TheItemClickMatrix)
{
    using enum test::Expect;
    // The AutoCAD entries of one drawing are CheckAutoCAD's: the click only
    // turns them on through it (checkAutoCad), so they are untouched there.
    // clang-format off
    const test::MatrixRow rows[] = {
        //                                                                         one DWG    one other  all DWG    mixed
        {{"tbrSee", "drpSee", "mnuSee"},                                           {On,       Off,       Off,       Off}},
        {{"tbrOpenCAD", "tbrInsertBlock", "drpOpenCAD", "drpInsertBlock",
          "mnuOpenCAD", "mnuInsertBlock"},                                         {Untouched, Off,      Off,       Off}},
        {{"drpOpenProc"},                                                          {On,       Off,       Off,       Off}},
        {{"drpChange"},                                                            {On,       Off,       On,        Off}},
        {{"drpCut", "drpCopy", "drpXcopy", "drpProPaste", "drpCopyTo", "drpMoveTo",
          "drpDelete", "mnuCopyTo", "mnuMoveTo", "mnuDelete"},                     {On,       On,        On,        On}},
        {{"drpProCopy"},                                                           {On,       On,        Off,       Off}},
        {{"tbrProperty", "drpProperty", "drpRename", "mnuProperty", "mnuRename"}, {On,       On,        Off,       Off}},
        {{"drpPaste", "mnuRefresh", "tbrSetting", "mnuOpenCadR2007"},             {Untouched, Untouched, Untouched, Untouched}},
    };
    // clang-format on
    qsizetype keys = 0;
    // Counts the keys that follow the selection. The second column decides, because the AutoCAD
    // row is Untouched in the first column yet still follows the selection; only the last row is
    // Untouched in the second. The rows give 3 + 6 + 1 + 1 + 10 + 1 + 5 = 27.
    for (const test::MatrixRow &row : rows)
        keys += row.expected[1] == Untouched ? 0 : row.keys.size();
    // Catches a key that gained a selection rule in the command table without a row here, which
    // checking the rows alone might miss.
    EXPECT_EQ(qsizetype(selectionCommands().size()), keys) << "every key that follows the selection is in the matrix";
    test::expectItemClickMatrix(selectionCommands(), rows);
}

// Select all changes the Edit menu only; with nothing selected every key
// that follows the selection is off.
TEST(MainTools, SelectAllAndNothingSelected)
{
    // The whole result is compared, so exactly these four keys change, in this order. Rename goes
    // off, as it does in the matrix above for several drawings.
    EXPECT_EQ(selectAllCommands(selectAllChanges()), std::vector<CommandState>({{"mnuCopyTo", true},
                                                                                {"mnuMoveTo", true},
                                                                                {"mnuDelete", true},
                                                                                {"mnuRename", false}}));
    const std::vector<CommandState> none = nothingSelectedCommands(selectionCommands());
    // The loop below sees only the keys that were returned, so an empty or shortened result would
    // pass it; the size check rules that out.
    EXPECT_EQ(none.size(), selectionCommands().size());
    for (const CommandState &c : none)
        EXPECT_FALSE(c.on) << c.key.toStdString();
}

} // namespace
} // namespace sketra
