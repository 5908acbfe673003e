// SPDX-License-Identifier: MIT
// The viewer window's command table, and the tool tables made from it.

#include "main/window/viewercommands.h"

#include "main/cad/autocadreleases.h"
#include "main/window/formbrowser.h"

namespace sketra {

namespace {

using controls::ToolKind;
using F = FormBrowser;
using G = CommandGroup;

// Short names that keep the table's rows narrow. An Item is an ordinary button that runs a
// handler, while a Holder gathers the rows that name its key in their "in" column.
constexpr ToolKind Item = ToolKind::Button;
constexpr ToolKind Sep = ToolKind::Separator;
constexpr ToolKind Holder = ToolKind::Holder;
// Marks a row that stands for one command per AutoCAD release. Such a row gives no caption of its
// own: "mnuR" under "mnuOpen" is a single line in the table and becomes several commands in
// viewerCommands().
constexpr PerRelease Open = PerRelease::Open;
// The same for inserting a drawing as a block. These rows carry the same key text as their holder,
// "mnuInsertBlock" or "tbrInsertBlock", so the text in the table is not yet the key of a finished
// command.
constexpr PerRelease Insert = PerRelease::Insert;
// The viewer builds no pages and has no list to select in.
constexpr DuringBuild Kept = DuringBuild::Kept;
// The rows are filled by position, and the per-release column comes last. The four per-release
// rows therefore have to write out this value and Kept to reach it; the other rows stop earlier
// and take the defaults.
constexpr SelectionNeed NoNeed = SelectionNeed::Nothing;

// The menus and the bars order their commands differently (the menu's
// "移屏" comes last, the bars' before the zooms; the bars' AutoCAD tools
// follow the zooms), so the menu items and the bars' keys are rows of their
// own that run the same handlers.
// clang-format off
constexpr ViewerCommand Rows[] = {
    // kind    in                menu bar: key, caption                 tool bar: key, text                right-click menu: key, caption        image              shortcut  group           handler                      selection  while built  per release
    {Holder, nullptr,          {"mnuFile", "文件(&F)"}},
    {Holder, nullptr,          {"mnuView", "查看(&V)"}},
    {Holder, nullptr,          {},                                      {},                                {PopupRoot, "右键弹出菜单"}},
    {Holder, "mnuFile",        {"mnuOpen", "用AutoCAD打开(&O)"},        {},                                {},                                   nullptr,           nullptr,  G::OpenCad},
    {Item,   "mnuOpen",        {"mnuR"},                                {},                                {},                                   nullptr,           nullptr,  G::OpenCad,     &F::mnuOpenCad_Click, NoNeed, Kept, Open},
    {Holder, "mnuFile",        {"mnuInsertBlock", "插块(&I)"},          {},                                {},                                   nullptr,           nullptr,  G::InsertBlock},
    {Item,   "mnuInsertBlock", {"mnuInsertBlock"},                      {},                                {},                                   nullptr,           nullptr,  G::InsertBlock, &F::mnuInsertBlock_Click, NoNeed, Kept, Insert},
    {Item,   "mnuFile",        {"mnuSave", "另存为(&S)"},               {},                                {},                                   nullptr,           nullptr,  G::None,        &F::mnuSave_Click},
    {Sep,    "mnuFile",        {"mnuS1"}},
    {Item,   "mnuFile",        {"mnuPrint", "打印(&P)"},                {},                                {},                                   nullptr,           nullptr,  G::None,        &F::mnuPrint_Click},
    {Sep,    "mnuFile",        {"mnuS2"}},
    {Item,   "mnuFile",        {"mnuBrowse", "浏览(&B)"},               {},                                {},                                   nullptr,           nullptr,  G::None,        &F::mnuBrowse_Click},
    {Sep,    "mnuFile",        {"mnuS3"}},
    {Item,   "mnuFile",        {"mnuQuit", "退出(&X)"},                 {},                                {},                                   nullptr,           "Ctrl+Q", G::None,        &F::mnuQuit_Click},
    {Item,   "mnuView",        {"mnuZoomIn", "放大(&M)"},               {},                                {},                                   nullptr,           nullptr,  G::None,        &F::mnuZoomIn_Click},
    {Item,   "mnuView",        {"mnuZoomOut", "缩小(&L)"},              {},                                {},                                   nullptr,           nullptr,  G::None,        &F::mnuZoomOut_Click},
    {Sep,    "mnuView",        {"mnuS4"}},
    {Item,   "mnuView",        {"mnuZoomExtends", "窗口缩放(&W)"},      {},                                {},                                   nullptr,           nullptr,  G::None,        &F::mnuZoomExtends_Click},
    {Item,   "mnuView",        {"mnuZoomWindow", "范围缩放(&E)"},       {},                                {},                                   nullptr,           nullptr,  G::None,        &F::mnuZoomWindow_Click},
    {Item,   "mnuView",        {"mnuZoomPrevious", "前一视图(&R)"},     {},                                {},                                   nullptr,           nullptr,  G::None,        &F::mnuZoomPrevious_Click},
    {Sep,    "mnuView",        {"mnuS5"}},
    {Item,   "mnuView",        {"mnuPan", "移屏(&P)"},                  {},                                {},                                   nullptr,           nullptr,  G::None,        &F::mnuPan_Click},
    {Sep,    nullptr,          {},                                      {"tbrS1"}},
    {Item,   nullptr,          {},                                      {"tbrBrowse", "浏览"},             {"drpBrowse", "浏览(&B)"},            "imgBrowse",       nullptr,  G::None,        &F::mnuBrowse_Click},
    {Sep,    nullptr,          {},                                      {"tbrS2"},                         {"drpS1"}},
    {Item,   nullptr,          {},                                      {"tbrZoomIn", "放大"},             {"drpZoomIn", "放大(&I)"},            "imgZoomIn",       nullptr,  G::None,        &F::mnuZoomIn_Click},
    {Item,   nullptr,          {},                                      {"tbrZoomOut", "缩小"},            {"drpZoomOut", "缩小(&X)"},           "imgZoomOut",      nullptr,  G::None,        &F::mnuZoomOut_Click},
    {Sep,    nullptr,          {},                                      {"tbrS3"},                         {"drpS2"}},
    {Item,   nullptr,          {},                                      {"tbrPan", "移屏"},                {"drpPan", "移屏(&Y)"},               "imgPan",          nullptr,  G::None,        &F::mnuPan_Click},
    {Item,   nullptr,          {},                                      {"tbrZoomExtends", "窗口缩放"},    {"drpZoomExtends", "窗口缩放(&W)"},   "imgZoomExtends",  nullptr,  G::None,        &F::mnuZoomExtends_Click},
    {Item,   nullptr,          {},                                      {"tbrZoomWindow", "范围缩放"},     {"drpZoomWindow", "范围缩放(&E)"},    "imgZoomWindow",   nullptr,  G::None,        &F::mnuZoomWindow_Click},
    {Item,   nullptr,          {},                                      {"tbrZoomPrevious", "前一视图"},   {"drpZoomPrevious", "前一视图(&R)"},  "imgZoomPrevious", nullptr,  G::None,        &F::mnuZoomPrevious_Click},
    {Sep,    nullptr,          {},                                      {"tbrS4"},                         {"drpS3"}},
    {Holder, nullptr,          {},                                      {"tbrOpenCAD", "用AutoCAD打开"},   {},                                   "imgOpenCAD",      nullptr,  G::OpenCad},
    {Item,   "tbrOpenCAD",     {},                                      {"tbrOpenCadR"},                   {},                                   nullptr,           nullptr,  G::OpenCad,     &F::mnuOpenCad_Click, NoNeed, Kept, Open},
    {Holder, nullptr,          {},                                      {"tbrInsertBlock", "插块"},        {},                                   "imgInsertBlock",  nullptr,  G::InsertBlock},
    {Item,   "tbrInsertBlock", {},                                      {"tbrInsertBlock"},                {},                                   nullptr,           nullptr,  G::InsertBlock, &F::mnuInsertBlock_Click, NoNeed, Kept, Insert},
    {Sep,    nullptr,          {},                                      {"tbrS5"}},
    {Item,   nullptr,          {},                                      {"tbrPrint", "打印"},              {"drpPrint", "打印(&G)"},             "imgPrint",        nullptr,  G::None,        &F::mnuPrint_Click},
};

// The status bar runs no commands, so its one row is a plain ToolSpec and does not pass through
// the command table.
constexpr controls::ToolSpec StatusTools[] = {
    // key       kind
    {"sbrPos",   ToolKind::Spring},
};
// clang-format on

// The viewer offers every release.
bool everyRelease(const cad::AutoCadRelease &)
{
    // The answer does not depend on the release, hence the unnamed parameter. It is the filter
    // handed to the command table, and returning true for each release leaves none of them out.
    return true;
}

// The one command table behind the lookups and the three tool lists below, so that a key shown in
// a bar and the key looked up after a click come from the same rows.
const CommandTable<FormBrowser> &table()
{
    // Built on the first call and not at program start, so it does not depend on the order in
    // which the globals of other source files are initialised. The language guarantees a single
    // construction even if two threads arrive together, and the object then lasts until the
    // program exits, which lets the functions below hand out views of it.
    static const CommandTable<FormBrowser> commands(Rows, everyRelease);
    return commands;
}

} // namespace

// These are the finished rows, not Rows itself. Positions agree only up to the first per-release
// row, the fifth in the table; from there on the releases shift them, so find a row by its key and
// not by its index in Rows.
std::span<const ViewerCommand> viewerCommands()
{
    return table().rows();
}

// A key from any of the three bars will do. "tbrZoomIn" and "drpZoomIn" lead to the same row,
// while "mnuZoomIn" leads to another one with the same handler. Compare handlers, not row
// pointers, to tell whether two keys do the same thing. The result has to be tested for null
// before use.
const ViewerCommand *viewerCommandOf(const QString &key)
{
    return table().find(key);
}

// The rows that have a menu key, turned into tool descriptions. Saving and quitting appear only
// here, as their rows have no tool or popup key.
std::span<const controls::ToolSpec> viewerMenuTools()
{
    // A span does not own what it shows, so the vector has to outlive the call. As a plain local
    // it would be gone before the caller read it.
    static const std::vector<controls::ToolSpec> tools = table().tools(Bar::Menu);
    return tools;
}

// The rows that have a tool key. A row may serve this bar and the right-click menu at once, and
// its image is written a single time for both; changing the image column of such a row changes it
// for the two together.
std::span<const controls::ToolSpec> viewerToolbarTools()
{
    static const std::vector<controls::ToolSpec> tools = table().tools(Bar::Tool);
    return tools;
}

// The rows that have a popup key, below the root PopupRoot. The AutoCAD rows have none, so opening
// and inserting by release are offered by the menu bar and the tool bar only. Separators are
// numbered per bar: "tbrS4" and "drpS3" are one row, and removing that row takes the line out of
// both.
std::span<const controls::ToolSpec> viewerPopupTools()
{
    // Kept apart from the two lists above, and built only when the right-click menu's tools are
    // first asked for.
    static const std::vector<controls::ToolSpec> tools = table().tools(Bar::Popup);
    return tools;
}

// Needs no cached vector as the others do, because the array is itself a constant with static
// storage.
std::span<const controls::ToolSpec> viewerStatusTools()
{
    return StatusTools;
}

} // namespace sketra
