// SPDX-License-Identifier: MIT
// The main window's command table, and everything made from it: the tool
// tables of the three bars, the key → command routes and the groups of check
// marks.

#include "main/window/commandtable.h"

#include "main/cad/autocadreleases.h"
#include "main/window/maincommands.h"
#include "main/window/maintools.h"

#include <map>
#include <vector>

namespace sketra {

namespace {

using controls::Checked;
using controls::Disabled;
using controls::Enabled;
using controls::Hidden;
using C = MainCommands;
using G = CommandGroup;

// The short names keep each row of the table on one line. Rows are filled by position, so a row
// that sets a late column has to write out the ones before it.
constexpr controls::ToolKind Item = controls::ToolKind::Button;
// Separators have keys like any other row. Most have no caption, so nullptr fills that column when
// a start state or a right-click condition has to follow it.
constexpr controls::ToolKind Sep = controls::ToolKind::Separator;
// A holder runs nothing itself. Its children name it in their `in` column by one key, and that one
// key serves for all three bars, whichever bar it comes from: the children of "mnuOpenCAD" stand
// under "tbrOpenCAD" on the tool bar and under "drpOpenCAD" in the right-click menu.
constexpr controls::ToolKind Holder = controls::ToolKind::Holder;
// Every Option row needs the View or the Filter group, because toolSpec takes the option group's
// name in the bar from it. The Check rows stand for themselves and have no group.
constexpr controls::ToolKind Option = controls::ToolKind::Option;
constexpr controls::ToolKind Check = controls::ToolKind::Check;
// The keys and the image of a row marked Open or Insert are only prefixes. Such a row becomes one
// row per offered release when the table is built, and its handler gets the release as its
// argument.
constexpr PerRelease Open = PerRelease::Open;
constexpr PerRelease Insert = PerRelease::Insert;
constexpr DuringBuild Kept = DuringBuild::Kept;
// Every row marked Off also has a selection need, since it is the selection that decides whether
// the command comes on again after a build. A new Off row without a need would be switched off
// with nothing in the selection lists to bring it back.
constexpr DuringBuild Off = DuringBuild::Off;
// For a command that does not depend on the selection, such as "mnuSetting": the end of the build
// alone can switch it on again.
constexpr DuringBuild Paused = DuringBuild::Paused;
// Also the filler for rows that set a later column. The per-release rows use it because their
// holder carries the need: with the holder off, its releases need no state of their own.
constexpr SelectionNeed NoNeed = SelectionNeed::Nothing;
constexpr SelectionNeed AnyItem = SelectionNeed::AnyItem;
constexpr SelectionNeed OneItem = SelectionNeed::OneItem;
constexpr SelectionNeed OneDwg = SelectionNeed::OneDrawing;
constexpr SelectionNeed OneDwgProc = SelectionNeed::OneDrawingAndProgram;
constexpr SelectionNeed OneDwgCad = SelectionNeed::OneDrawingAndAutoCad;
constexpr SelectionNeed DwgsOnly = SelectionNeed::DrawingsOnly;

// The rows stand in the order that gives each holder of each bar its
// children in their order: a command's places in different bars may lie
// far apart in their bars (the tool bar's "属性" follows "刷新", the file
// menu's "属性" does not), so rows of different menus interleave.
// clang-format off
constexpr Command Rows[] = {
    // kind    in                menu bar: key, caption, start              tool bar: key, text, start                                right-click menu: key, caption, start, shown                    image             shortcut  group           handler                    selection    while a page is built, per release
    {Holder, nullptr,          {"mnuFile", "文件(&F)"}},
    {Holder, nullptr,          {"mnuEdit", "编辑(&E)"}},
    {Holder, nullptr,          {"mnuView", "查看(&V)"}},
    {Holder, nullptr,          {"mnuWindow", "窗口(&W)", Hidden}},
    {Holder, nullptr,          {"mnuHelp", "帮助(&H)"}},
    {Holder, nullptr,          {},                                        {},                                                       {PopupRoot}},
    {Sep,    nullptr,          {},                                        {"tbrS1"}},
    {Holder, "mnuFile",        {"mnuOpenCAD", "用AutoCAD打开", Disabled}, {"tbrOpenCAD", "用AutoCAD打开", Disabled},                {"drpOpenCAD", "用AutoCAD打开", Disabled, OverItem},            "imgOpenCAD",     nullptr,  G::OpenCad,     {},                        OneDwgCad,   Off},
    {Item,   "mnuOpenCAD",     {"mnuOpenCadR"},                           {"tbrOpenCadR"},                                          {"drpOpenCadR"},                                                "imgOpenCadR",    nullptr,  G::OpenCad,     &C::mnuOpenCad_Click,      NoNeed,      Kept,    Open},
    {Holder, "mnuFile",        {"mnuOpenCDR", "用CorelDraw打开", Hidden | Disabled}},
    {Item,   "mnuOpenCDR",     {"mnuOpenCDR9", "CorelDraw9"}},
    {Item,   "mnuOpenCDR",     {"mnuOpenCDR10", "CorelDraw10"}},
    {Holder, "mnuFile",        {"mnuInsertBlock", "插块(&I)", Disabled},  {"tbrInsertBlock", "插块", Disabled},                     {"drpInsertBlock", "插块(N)", Disabled, OverItem},              "imgInsertBlock", nullptr,  G::InsertBlock, {},                        OneDwgCad,   Off},
    {Item,   "mnuInsertBlock", {"mnuInsertBlock"},                        {"tbrInsertBlock"},                                       {"drpInsertBlock"},                                             nullptr,          nullptr,  G::InsertBlock, &C::mnuInsertBlock_Click,  NoNeed,      Kept,    Insert},
    {Sep,    "mnuFile",        {"mnuS1"}},
    {Sep,    nullptr,          {},                                        {"tbrS6"},                                                {"drpS1", nullptr, Enabled, OverItem}},
    {Item,   "mnuFile",        {"mnuSee", "查看(&S)", Disabled},          {"tbrSee", "查看", Disabled},                             {"drpSee", "查看(&S)", Disabled, OverItem},                     "imgSee",         nullptr,  G::None,        &C::mnuSee_Click,          OneDwg,      Off},
    {Item,   nullptr,          {},                                        {},                                                       {"drpOpenProc", "自定义打开", Disabled, OverItem},              nullptr,          nullptr,  G::None,        &C::drpOpenProc_Click,     OneDwgProc},
    {Item,   nullptr,          {},                                        {},                                                       {"drpChange", "转换(&H)", Disabled, OverItem},                  nullptr,          nullptr,  G::None,        &C::FileChange,            DwgsOnly},
    {Sep,    nullptr,          {},                                        {},                                                       {"drpS2", nullptr, Hidden}},
    {Holder, nullptr,          {},                                        {},                                                       {"drpOpenCdr", "用CorelDraw打开", Hidden | Disabled}},
    {Sep,    nullptr,          {},                                        {},                                                       {"drpS3", nullptr, Enabled, OverItem}},
    {Item,   nullptr,          {},                                        {},                                                       {"drpCut", "剪切(&T)", Disabled, OverItem},                     "imgCut",         nullptr,  G::None,        &C::drpCut_Click,          AnyItem},
    {Item,   nullptr,          {},                                        {},                                                       {"drpCopy", "复制(&C)", Disabled, OverItem},                    "imgCopy",        nullptr,  G::None,        &C::drpCopy_Click,         AnyItem},
    {Item,   nullptr,          {},                                        {},                                                       {"drpXcopy", "复制..包含专业属性", Disabled, OverItem},         "imgXcopy",       nullptr,  G::None,        &C::drpXcopy_Click,        AnyItem},
    {Item,   nullptr,          {},                                        {},                                                       {"drpProCopy", "复制专业属性", Disabled, OverItem},             nullptr,          nullptr,  G::None,        &C::drpProCopy_Click,      OneItem},
    {Item,   nullptr,          {},                                        {},                                                       {"drpProPaste", "粘贴专业属性", Disabled, OverItem},            nullptr,          nullptr,  G::None,        &C::PasteAttributes,       AnyItem},
    {Sep,    nullptr,          {},                                        {},                                                       {"drpS4", nullptr, Enabled, OverItem}},
    {Item,   "mnuEdit",        {"mnuCopyTo", "复制到(&C)"},               {},                                                       {},                                                             nullptr,          nullptr,  G::None,        &C::mnuCopyTo_Click,       AnyItem,     Off},
    {Item,   nullptr,          {},                                        {},                                                       {"drpCopyTo", "复制到..", Disabled, OverItem},                  "imgCopyTo",      nullptr,  G::None,        &C::mnuCopyTo_Click,       AnyItem},
    {Item,   "mnuEdit",        {"mnuMoveTo", "移动到(&M)"},               {},                                                       {},                                                             nullptr,          nullptr,  G::None,        &C::mnuMoveTo_Click,       AnyItem,     Off},
    {Item,   nullptr,          {},                                        {},                                                       {"drpMoveTo", "移动到..", Disabled, OverItem},                  "imgMoveTo",      nullptr,  G::None,        &C::mnuMoveTo_Click,       AnyItem},
    {Sep,    "mnuEdit",        {"mnuS4", nullptr, Hidden}},
    {Item,   "mnuEdit",        {"mnuDelete", "删除(&D)"},                 {},                                                       {},                                                             nullptr,          "Del",    G::None,        &C::DeleteSelected,        AnyItem,     Off},
    {Item,   nullptr,          {},                                        {},                                                       {"drpDelete", "删除(&D)", Disabled, OverItem},                  "imgDelete",      nullptr,  G::None,        &C::DeleteSelected,        AnyItem},
    {Item,   "mnuEdit",        {"mnuRename", "重命名(&R)"},               {},                                                       {},                                                             nullptr,          "F2",     G::None,        &C::RenameSelected,        OneItem,     Off},
    {Item,   nullptr,          {},                                        {},                                                       {"drpRename", "重命名(&E)", Disabled, OverItem},                nullptr,          nullptr,  G::None,        &C::RenameSelected,        OneItem},
    {Sep,    "mnuEdit",        {"mnuS5", nullptr, Hidden}},
    {Item,   "mnuEdit",        {"mnuSelectAll", "全选(&A)", Hidden},      {},                                                       {},                                                             nullptr,          "Ctrl+A"},
    {Item,   nullptr,          {},                                        {},                                                       {"drpPaste", "粘贴(&P)", Disabled, OverFolder},                 "imgPaste",       nullptr,  G::None,        &C::PasteFiles},
    {Sep,    nullptr,          {},                                        {},                                                       {"drpS5", nullptr, Enabled, OverFolder}},
    {Check,  "mnuView",        {"mnuToolBar", "工具栏(&T)", Checked},     {},                                                       {},                                                             nullptr,          nullptr,  G::None,        &C::mnuToolBar_Click},
    {Check,  "mnuView",        {"mnuStatusBar", "状态栏(&B)", Checked},   {},                                                       {},                                                             nullptr,          nullptr,  G::None,        &C::mnuStatusBar_Click},
    {Check,  "mnuView",        {"mnuPreWindow", "预览窗口(&P)", Checked}, {},                                                       {},                                                             nullptr,          nullptr,  G::None,        &C::mnuPreWindow_Click},
    {Sep,    "mnuView",        {"mnuS6"}},
    {Holder, "mnuView",        {"mnuViewMode", "文件列表(&I)"},           {},                                                       {"drpViewMode", "文件列表(&I)", Enabled, OverFolder | OverSearch}},
    {Sep,    nullptr,          {},                                        {"tbrS2"}},
    {Option, "mnuViewMode",    {"mnuViewThumb", "缩略图(&H)", Checked},   {"tbrViewThumb", "缩略图", Checked},                      {"drpViewThumb", "缩略图(&H)", Checked},                        "imgViewThumb",   "F7",     G::View,        &C::mnuViewThumb_Click},
    {Option, "mnuViewMode",    {"mnuViewList", "列表(&L)"},               {"tbrViewList", "列表"},                                  {"drpViewList", "列表(&L)"},                                    "imgViewList",    "F8",     G::View,        &C::mnuViewList_Click},
    {Option, "mnuViewMode",    {"mnuViewReport", "详细资料(&D)"},         {"tbrViewReport", "详细资料"},                            {"drpViewReport", "详细资料(&D)"},                              "imgViewReport",  "F9",     G::View,        &C::mnuViewReport_Click},
    {Sep,    "mnuView",        {"mnuS7", nullptr, Hidden},                {"tbrS3"}},
    {Holder, "mnuView",        {"mnuFilterMode", "文件过滤(&F)"},         {"tbrFilterMode", "文件过滤"},                            {"drpFilterMode", "文件过滤(&F)", Enabled, OverFolder},         "imgFilterMode"},
    {Option, "mnuFilterMode",  {"mnuFilterFile", "可预览文件", Checked},  {"tbrFilterFile", "可预览文件", Checked},                 {"drpFilterFile", "可预览文件", Checked},                       nullptr,          nullptr,  G::Filter,      &C::mnuFilterFile_Click},
    {Option, "mnuFilterMode",  {"mnuDwgFile", "Dwg文件"},                 {"tbrDwgFile", "Dwg文件"},                                {"drpDwgFile", "Dwg文件"},                                      nullptr,          nullptr,  G::Filter,      &C::mnuDwgFile_Click},
    {Option, "mnuFilterMode",  {"mnuAllFile", "全部文件"},                {"tbrAllFile", "全部文件"},                               {"drpAllFile", "全部文件"},                                     nullptr,          nullptr,  G::Filter,      &C::mnuAllFile_Click},
    {Holder, "mnuView",        {"mnuListIcon", "排列图标(&I)", Hidden}},
    {Item,   "mnuListIcon",    {"mnuByName", "按名称"}},
    {Item,   "mnuListIcon",    {"mnuBySize", "按大小"}},
    {Item,   "mnuListIcon",    {"mnuByType", "按文件类型"}},
    {Item,   "mnuListIcon",    {"mnuByDate", "按日期"}},
    {Sep,    "mnuListIcon",    {"mnuS9", nullptr, Hidden}},
    {Item,   "mnuListIcon",    {"mnuByAsc", "升序排列"}},
    {Item,   "mnuListIcon",    {"mnuByDesc", "降序排列"}},
    {Sep,    nullptr,          {},                                        {},                                                       {"drpS6", nullptr, Enabled, OverFolder | OverSearch}},
    {Item,   nullptr,          {},                                        {},                                                       {"drpSelectAll", "全选(&L)", Enabled, OverFolder | OverSearch}, nullptr,          nullptr,  G::None,        &C::SelectAll},
    {Sep,    "mnuView",        {"mnuS8"},                                 {"tbrS4"}},
    {Item,   "mnuView",        {"mnuRefresh", "刷新(&R)"},                {"tbrRefresh", "刷新"},                                   {"drpRefresh", "刷新(&R)", Enabled, OverFolder},                "imgRefresh",     "F5",     G::None,        &C::mnuRefresh_Click},
    {Sep,    nullptr,          {},                                        {"tbrS5"},                                                {"drpS7", nullptr, Enabled, OverItem}},
    {Item,   "mnuFile",        {"mnuProperty", "属性(&R)", Disabled},     {"tbrProperty", "属性", Disabled},                        {"drpProperty", "属性(&O)", Disabled, OverItem},                "imgProperty",    nullptr,  G::None,        &C::mnuProperty_Click,     OneItem,     Off},
    {Sep,    "mnuFile",        {"aaa"}},
    {Item,   "mnuFile",        {"mnuChangeDwg", "批量转换Dwg图"},         {},                                                       {},                                                             nullptr,          nullptr,  G::None,        &C::mnuChangeDwg_Click},
    {Sep,    "mnuFile",        {"mnuS2", nullptr, Hidden},                {"tbrS7", nullptr, Hidden}},
    {Item,   "drpOpenCdr",     {},                                        {"tbrOpenCdr9", "用CorelDraw9打开", Hidden | Disabled},   {"drpOpenCdr9", "CorelDraw9", Hidden | Disabled},               "imgOpenCdr9"},
    {Item,   "drpOpenCdr",     {},                                        {"tbrOpenCdr10", "用CorelDraw10打开", Hidden | Disabled}, {"drpOpenCdr10", "CorelDraw10", Hidden | Disabled},             "imgOpenCdr10"},
    {Sep,    nullptr,          {},                                        {"tbrS8"}},
    {Item,   "mnuFile",        {"mnuSetting", "设置(&E)"},                {"tbrSetting", "设置"},                                   {},                                                             "imgSetting",     "Ctrl+E", G::None,        &C::mnuSetting_Click,      NoNeed,      Paused},
    {Sep,    "mnuFile",        {"mnuS3"}},
    {Item,   "mnuFile",        {"mnuQuit", "退出(&X)"},                   {},                                                       {},                                                             nullptr,          "Ctrl+Q", G::None,        &C::mnuQuit_Click},
    {Item,   "mnuWindow",      {"mnuWR", "随意"}},
    {Item,   "mnuWindow",      {"mnuWH", "水平平铺(&H)"}},
    {Item,   "mnuWindow",      {"mnuWV", "垂直平铺(&V)"}},
    {Sep,    "mnuWindow",      {"mnuS10", nullptr, Hidden}},
    {Sep,    "mnuWindow",      {"mnuS11", nullptr, Hidden}},
    {Item,   "mnuWindow",      {"mnuTop", "总在最前"},                    {},                                                       {},                                                             nullptr,          "Ctrl+T"},
    {Item,   "mnuHelp",        {"mnuReadme", "软件说明(&R)"},             {},                                                       {},                                                             nullptr,          nullptr,  G::None,        &C::mnuReadme_Click},
    {Sep,    "mnuHelp",        {"mnuS13", nullptr, Hidden}},
    {Item,   "mnuHelp",        {"mnuQXWebsite", "Torvane网站(&Z)", Hidden}},
    {Item,   "mnuHelp",        {"mnuAbout", "关于 Sketra(&A)"},           {},                                                       {},                                                             nullptr,          nullptr,  G::None,        &C::mnuAbout_Click},
};
// clang-format on

// clang-format off
constexpr ListKey ListKeys[] = {
    // keys      command     folder list only
    {"Ctrl+X",   "drpCut",   false},
    {"Ctrl+C",   "drpCopy",  false},
    {"Ctrl+V",   "drpPaste", true},
};
// clang-format on

// The main window offers the releases R14 to 2007.
bool offeredHere(const cad::AutoCadRelease &release)
{
    // Asked once per release for each per-release row while the table is built. Insert rows must
    // also pass the release's own `insert` flag, so the insert holder can have fewer children than
    // the open holder.
    return release.mainWindow;
}

// The one table behind every function below. It is built at the first call and not changed
// afterwards, which the rest relies on: the row pointers, the spans and the lists made from it all
// stay valid until the program ends.
const CommandTable<MainCommands> &table()
{
    // The table copies Rows while expanding it, so pointers to commands point into the table and
    // not into Rows. When two rows share a key, the first in table order is the one found by it,
    // so a new row needs keys of its own.
    static const CommandTable<MainCommands> commands(Rows, offeredHere);
    return commands;
}

} // namespace

// The expanded rows: a per-release row is seen here as its releases, newest first, each with its
// full keys, caption and value.
std::span<const Command> mainCommands()
{
    return table().rows();
}

// The commands are named by their right-click menu keys. These rows have no menu bar place, so
// that key is also the one CommandRow::key() gives. The last column limits pasting to the folder
// list, while cutting and copying work in the search list too.
std::span<const ListKey> listKeys()
{
    return ListKeys;
}

// Takes a key from any of the three bars, so "mnuSee", "tbrSee" and "drpSee" give the same row.
// Unlike commandOfTool it also finds holders, separators and rows without a handler, so the caller
// has to check hasHandler() where that matters, and has to expect null for an unknown key.
const Command *commandOf(const QString &key)
{
    return table().find(key);
}

namespace {

// The keys a page build switches, in table order with the menu key before the tool key. With
// `pausedOnly` just the Paused rows count, otherwise the Off rows as well, so the first list is
// always contained in the second.
QStringList buildKeys(bool pausedOnly)
{
    QStringList keys;
    for (const Command &c : mainCommands()) {
        // The per-release rows are Kept and drop out here; switching their holder is enough. The
        // holder "mnuOpenCAD" gives "mnuOpenCAD" and "tbrOpenCAD", and no release adds a key.
        const bool wanted = pausedOnly ? c.duringBuild == Paused : c.duringBuild != Kept;
        if (!wanted)
            continue;
        // A command may stand in only one of the two bars: "mnuCopyTo" adds one key, "mnuSetting"
        // adds two with "tbrSetting". Without the test a missing place would put an empty key in
        // the list.
        for (const CommandPlace *p : {&c.menu, &c.tool})
            if (p->key)
                keys << QString::fromUtf8(p->key);
    }
    return keys;
}

} // namespace

// Both the Off and the Paused rows. As the table stands, that is twelve keys of Off rows, from
// "mnuOpenCAD" to "tbrProperty", and then "mnuSetting" and "tbrSetting".
const QStringList &keysOffWhileBuilding()
{
    static const QStringList keys = buildKeys(false);
    return keys;
}

// Only "mnuSetting" and "tbrSetting" as the table stands. The Off keys are left out on purpose:
// switching them on here would offer commands such as deleting while nothing may be selected.
const QStringList &keysBackAfterBuilding()
{
    static const QStringList keys = buildKeys(true);
    return keys;
}

namespace {

// The menu the entries that select all changes stand in.
constexpr char EditMenu[] = "mnuEdit";

// Pairs each key with what its command needs of the selection. `editMenuOnly` narrows the result
// to the menu bar keys of rows standing directly in the edit menu; otherwise every place of every
// row with a need is listed.
std::vector<SelectionCommand> selectionKeys(bool editMenuOnly)
{
    std::vector<SelectionCommand> out;
    for (const Command &c : mainCommands()) {
        // Rows such as "mnuRefresh" must not appear, or following the selection would start to
        // switch commands that have nothing to do with it. "mnuSelectAll" stands in the edit menu
        // but has no need, so it is skipped in both modes.
        if (c.selection == SelectionNeed::Nothing)
            continue;
        if (editMenuOnly) {
            // Rows at the top level have a null `in`, hence the test before the comparison. The
            // texts are compared, not the pointers, since equal literals need not share an
            // address. "mnuDelete" passes; "drpDelete" has the same need but neither a menu key
            // nor a holder, and "mnuProperty" stands in the file menu.
            if (c.menu.key && c.in && QLatin1String(c.in) == QLatin1String(EditMenu))
                out.push_back({QString::fromUtf8(c.menu.key), c.selection});
            continue;
        }
        // One entry per bar, all with the row's need, so that a command's places change together:
        // "mnuSee", "tbrSee" and "drpSee" each come with OneDrawing.
        for (const CommandPlace *p : {&c.menu, &c.tool, &c.popup})
            if (p->key)
                out.push_back({QString::fromUtf8(p->key), c.selection});
    }
    return out;
}

} // namespace

// The full list, for all three bars. A command joins it through the selection column of its row
// alone; nothing has to be added here.
SelectionCommands selectionCommands()
{
    static const std::vector<SelectionCommand> commands = selectionKeys(false);
    return commands;
}

// As the table stands, four entries: "mnuCopyTo", "mnuMoveTo" and "mnuDelete", which need any
// item, and "mnuRename", which needs exactly one. A row with a need that is added to the edit menu
// joins them by itself.
SelectionCommands selectAllChanges()
{
    static const std::vector<SelectionCommand> commands = selectionKeys(true);
    return commands;
}

// The rows of a group in table order, so a holder comes before its releases: OpenCad gives the row
// of "mnuOpenCAD" first and then one row per release, newest first. View and Filter give three
// option rows each, and each row has its place in up to three bars.
std::span<const Command *const> groupRows(CommandGroup group)
{
    static const std::map<CommandGroup, std::vector<const Command *>> groups = [] {
        std::map<CommandGroup, std::vector<const Command *>> out;
        // The loop variable has to be a reference: its address is kept, and it must be that of the
        // row in the table, not of a copy that ends with the loop step.
        for (const Command &c : mainCommands())
            if (c.group != CommandGroup::None)
                out[c.group].push_back(&c);
        return out;
    }();
    // CommandGroup::None is never entered in the map, so asking for it gives an empty span, as
    // does a group that no row uses.
    const auto it = groups.find(group);
    if (it == groups.end())
        return {};
    return it->second;
}

// ---- The tool tables of the three bars (maintools.h) ----------------------------

std::span<const controls::ToolSpec> menuTools()
{
    // Top-level menus come out in the order of their holder rows, and each menu's entries in the
    // order of theirs, however far apart they lie: "mnuProperty" follows "mnuSee" in the file menu
    // although many rows of other menus stand between them. Shortcuts go into this table only,
    // images into the other two.
    static const std::vector<controls::ToolSpec> tools = table().tools(Bar::Menu);
    return tools;
}

std::span<const controls::ToolSpec> toolbarTools()
{
    // A row whose holder has no tool bar place goes to the top level of the bar. "tbrViewThumb"
    // does, since "mnuViewMode" has no tool key, while "tbrDwgFile" stands under "tbrFilterMode".
    static const std::vector<controls::ToolSpec> tools = table().tools(Bar::Tool);
    return tools;
}

std::span<const controls::ToolSpec> popupTools()
{
    // Here the top level is the root "drpMenu", whose own row is the only one with a null parent.
    // "drpProperty" goes under the root because "mnuFile" has no place in this menu, and
    // "drpViewThumb" goes under "drpViewMode".
    static const std::vector<controls::ToolSpec> tools = table().tools(Bar::Popup);
    return tools;
}

// Turns the key of a clicked tool or right-click entry into the key its command is known by, or an
// empty string when it runs nothing.
QString commandOfTool(const QString &toolKey)
{
    // A menu item is no tool key; a key without a handler runs nothing.
    const Command *c = table().ofTool(toolKey);
    // The menu key comes first: "tbrSee" gives "mnuSee". "drpCopyTo" gives itself, because it has
    // a row of its own without a menu place, though it shares its handler with "mnuCopyTo".
    // "mnuSee" and the holder "tbrFilterMode" both give an empty string.
    return c ? c->key() : QString();
}

} // namespace sketra
