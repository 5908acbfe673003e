// SPDX-License-Identifier: MIT
// The command states after an item click, as a matrix of the commands' needs
// over the four kinds of selection; nothing selected and select all; the
// collected paths; the double-click rule.

#include "main/browser/pagemodel.h"
#include "main/browser/selection.h"
#include "selectionmatrix.h"

#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace sketra {
namespace {

// The state every key ends in after the outcome's commands were applied in
// order.
std::map<QString, bool> applied(const ItemClickOutcome &out)
{
    std::map<QString, bool> state;
    for (const CommandState &c : out.commands)
        state[c.key] = c.on;
    return state;
}

// One command of each need, as the window's table hands them down.
const SelectionCommand Needs[] = {
    {"nothing", SelectionNeed::Nothing},
    {"any", SelectionNeed::AnyItem},
    {"one", SelectionNeed::OneItem},
    {"drawing", SelectionNeed::OneDrawing},
    {"program", SelectionNeed::OneDrawingAndProgram},
    {"autocad", SelectionNeed::OneDrawingAndAutoCad},
    {"drawings", SelectionNeed::DrawingsOnly},
};

TEST(Selection, EachNeedOverTheFourKindsOfSelection)
{
    using enum test::Expect;
    // clang-format off
    const test::MatrixRow rows[] = {
        //                one DWG    one other  all DWG    mixed
        {{"nothing"},  {Untouched, Untouched, Untouched, Untouched}},
        {{"any"},      {On,        On,        On,        On}},
        {{"one"},      {On,        On,        Off,       Off}},
        {{"drawing"},  {On,        Off,       Off,       Off}},
        {{"program"},  {On,        Off,       Off,       Off}},
        {{"autocad"},  {Untouched, Off,       Off,       Off}},
        {{"drawings"}, {On,        Off,       On,        Off}},
    };
    const PreviewAction preview[] = {PreviewAction::Show, PreviewAction::Show, PreviewAction::Hide, PreviewAction::Hide};
    // clang-format on
    const std::array<ItemClickOutcome, 4> outcomes = test::expectItemClickMatrix(Needs, rows);
    for (int col = 0; col < 4; ++col) {
        const ItemClickOutcome &out = outcomes[col];
        EXPECT_EQ(out.preview, preview[col]) << col;
        EXPECT_EQ(out.checkAutoCad, col == 0) << col;
        EXPECT_EQ(out.single, col < 2) << col;
        EXPECT_EQ(out.path.isEmpty(), col >= 2) << "several items empty the path";
    }
}

TEST(Selection, AVanishedDrawingProgramIsForgotten)
{
    const ItemClickOutcome out = itemClickRules(Needs, {"/d/a.dwg"}, "/d/a.dwg", false, true);
    EXPECT_TRUE(out.forgetDwgProc);
    EXPECT_FALSE(applied(out).at("program"));
    EXPECT_TRUE(applied(out).at("drawing"));
    EXPECT_FALSE(itemClickRules(Needs, {"/d/a.txt"}, "/d/a.txt", false, true).forgetDwgProc);
}

TEST(Selection, WithThePreviewSwitchedOffThePaneIsLeftAlone)
{
    const ItemClickOutcome out = itemClickRules(Needs, {"/d/a.png"}, "/d/a.png", true, false);
    EXPECT_EQ(out.preview, PreviewAction::Leave);
    EXPECT_TRUE(out.single) << "the status bar is still filled";
}

// With nothing selected, everything that needs a selection is off; select
// all turns on what any selection allows and off what needs one item.
TEST(Selection, NothingSelectedAndSelectAll)
{
    EXPECT_EQ(nothingSelectedCommands(Needs),
              std::vector<CommandState>({{"any", false}, {"one", false}, {"drawing", false}, {"program", false},
                                         {"autocad", false}, {"drawings", false}}));
    EXPECT_EQ(selectAllCommands(Needs),
              std::vector<CommandState>({{"any", true}, {"one", false}, {"drawing", false}, {"program", false},
                                         {"autocad", false}}));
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
