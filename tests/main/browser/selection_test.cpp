// SPDX-License-Identifier: MIT
// The command states after an item click, as a matrix over the four kinds of
// selection; the collected paths; select all; the double-click rule.

#include "main/browser/pagemodel.h"
#include "main/browser/selection.h"

#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <map>

namespace sketra {
namespace {

// The state every key ends in after the outcome's commands were applied in
// order; keys the click does not touch stay "untouched".
std::map<QString, bool> applied(const ItemClickOutcome &out)
{
    std::map<QString, bool> state;
    for (const CommandState &c : out.commands)
        state[c.key] = c.on;
    return state;
}

enum Expect { Off, On, Untouched };

TEST(Selection, TheItemClickMatrix)
{
    struct Column { const char *what; QStringList selected; QString clicked; };
    const Column columns[] = {
        {"one DWG", {"/d/a.dwg"}, "/d/a.dwg"},
        {"one other file", {"/d/a.txt"}, "/d/a.txt"},
        {"several, all DWG", {"/d/a.dwg", "/d/b.DWG", "/d/c.dwg"}, "/d/c.dwg"},
        {"several, mixed", {"/d/a.dwg", "/d/b.jpg", "/d/c.dwg"}, "/d/a.dwg"},
    };
    struct Row { QStringList keys; Expect expected[4]; };
    // The AutoCAD entries of one drawing are CheckAutoCAD's: the click only
    // turns them on through it (checkAutoCad), so they are untouched there.
    // clang-format off
    const Row rows[] = {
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
        {{"drpPaste"},                                                             {Untouched, Untouched, Untouched, Untouched}},
    };
    const PreviewAction preview[] = {PreviewAction::Show, PreviewAction::Show, PreviewAction::Hide, PreviewAction::Hide};
    // clang-format on
    for (int col = 0; col < 4; ++col) {
        const Column &c = columns[col];
        SCOPED_TRACE(c.what);
        const ItemClickOutcome out = itemClickRules(c.selected, c.clicked, true, true);
        const std::map<QString, bool> state = applied(out);
        for (const Row &row : rows) {
            for (const QString &key : row.keys) {
                SCOPED_TRACE(key.toStdString());
                const auto it = state.find(key);
                if (row.expected[col] == Untouched)
                    EXPECT_EQ(it, state.end());
                else {
                    ASSERT_NE(it, state.end());
                    EXPECT_EQ(it->second, row.expected[col] == On);
                }
            }
        }
        EXPECT_EQ(out.preview, preview[col]);
        EXPECT_EQ(out.checkAutoCad, col == 0);
        EXPECT_EQ(out.single, col < 2);
        EXPECT_EQ(out.path.isEmpty(), col >= 2) << "several items empty the path";
    }
}

TEST(Selection, AVanishedDrawingProgramIsForgotten)
{
    const ItemClickOutcome out = itemClickRules({"/d/a.dwg"}, "/d/a.dwg", false, true);
    EXPECT_TRUE(out.forgetDwgProc);
    EXPECT_FALSE(applied(out).at("drpOpenProc"));
    EXPECT_FALSE(itemClickRules({"/d/a.txt"}, "/d/a.txt", false, true).forgetDwgProc);
}

TEST(Selection, WithThePreviewSwitchedOffThePaneIsLeftAlone)
{
    const ItemClickOutcome out = itemClickRules({"/d/a.png"}, "/d/a.png", true, false);
    EXPECT_EQ(out.preview, PreviewAction::Leave);
    EXPECT_TRUE(out.single) << "the status bar is still filled";
}

TEST(Selection, CollectsSelectedPathsInListOrder)
{
    PageModel model(ListKind::Folder);
    for (const char *p : {"/d/a", "/d/b", "/d/c", "/d/d"})
        model.append({QString(p).mid(3), p, {}, {}, {}});
    QItemSelectionModel selection(&model);
    EXPECT_TRUE(selectedPaths(model, selection).isEmpty()) << "nothing selected";

    selection.select(model.index(2, 0), QItemSelectionModel::Select);
    selection.select(model.index(0, 0), QItemSelectionModel::Select);
    EXPECT_EQ(selectedPaths(model, selection), QStringList({"/d/a", "/d/c"}));

    selectEverything(model, selection);
    EXPECT_EQ(selectedPaths(model, selection), QStringList({"/d/a", "/d/b", "/d/c", "/d/d"}));
    EXPECT_EQ(selectAllCommands(), std::vector<CommandState>({{"mnuCopyTo", true},
                                                              {"mnuMoveTo", true},
                                                              {"mnuDelete", true},
                                                              {"mnuRename", false}}));
}

TEST(Selection, ADoubleClickActsOnlyAfterAnItemClickOnAnExistingFile)
{
    struct Case { bool clickDone; bool exists; const char *path; OpenAction expected; };
    const Case cases[] = {
        {false, true, "/d/a.dwg", OpenAction::None},
        {true, false, "/d/a.dwg", OpenAction::None},
        {true, true, "/d/a.dwg", OpenAction::Viewer},
        {true, true, "/d/A.DWG", OpenAction::Viewer},
        {true, true, "/d/a.pdf", OpenAction::Shell},
        {true, true, "/d.dwg/noext", OpenAction::Shell},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(doubleClickAction(c.clickDone, c.exists, c.path), c.expected);
    }
}

} // namespace
} // namespace sketra
