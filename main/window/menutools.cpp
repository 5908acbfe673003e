// The menu bar of the main window, item for item: caption, shortcut and the
// state at start. Items marked hidden stay hidden (the tab switch shows the
// separator mnuS7); the hidden items have no action.

#include "main/window/maintools.h"

namespace sketra {

using controls::Checked;
using controls::Disabled;
using controls::Enabled;
using controls::Hidden;
using controls::ToolKind;
using controls::ToolSpec;

namespace {

// Holds the menu bar as one constant table and hands it out as a span. A row hangs under the menu
// whose key it names as holder; a row without one, such as mnuFile, stands on the bar itself.
// Holders come before the rows that name them, and nested menus work the same way: mnuViewThumb
// names mnuViewMode, which names mnuView. A click reports the row's key, and MainCommands::run
// looks that key up in the command table, so a key renamed here must be renamed there too. Columns
// left off at the end of a row take ToolSpec's defaults.
constexpr ToolKind Menu = ToolKind::Holder;
// A plain command that keeps no mark. The start column is just the first state: mnuSee and
// mnuProperty begin disabled and have to be enabled by code elsewhere. The release items under
// mnuOpenCAD and mnuInsertBlock give no state of their own, while their two holders start
// disabled; MainCommands::CheckAutoCAD later makes the AutoCAD items follow the releases
// installed.
constexpr ToolKind Item = ToolKind::Button;
// Has no caption, hence the nullptr that keeps the holder in its column. It still carries a key,
// because a separator can be shown or hidden by key like any other tool, as happens with mnuS7.
constexpr ToolKind Sep = ToolKind::Separator;
// An on/off item that stands alone, without a group. The click inverts the mark before the handler
// runs, and the handler reads the new state. All three start checked, so the first click on
// mnuToolBar leaves it unchecked, mnuToolBar_Click reads false and hides the tool bar.
constexpr ToolKind Check = ToolKind::Check;
// One choice out of a named group. Just one row of each group starts checked: mnuViewThumb in
// "view", mnuFilterFile in "filter". A new row must name its group, and must not start checked
// beside the present one. After a choice, MainCommands sets the marks again through setMarks,
// which keeps the tool bar and the right-click menu in step with the menu.
constexpr ToolKind Option = ToolKind::Option;

// clang-format off
constexpr ToolSpec Tools[] = {
    // key                  kind    caption                 holder            start               image    group     shortcut
    {"mnuFile",             Menu,   "文件(&F)"},
    {"mnuOpenCAD",          Menu,   "用AutoCAD打开",         "mnuFile",        Disabled},
    {"mnuOpenCadR2007",     Item,   "AutoCAD 2007",         "mnuOpenCAD"},
    {"mnuOpenCadR2006",     Item,   "AutoCAD 2006",         "mnuOpenCAD"},
    {"mnuOpenCadR2005",     Item,   "AutoCAD 2005",         "mnuOpenCAD"},
    {"mnuOpenCadR2004",     Item,   "AutoCAD 2004",         "mnuOpenCAD"},
    {"mnuOpenCadR2002",     Item,   "AutoCAD 2002",         "mnuOpenCAD"},
    {"mnuOpenCadR2000",     Item,   "AutoCAD 2000",         "mnuOpenCAD"},
    {"mnuOpenCadR14",       Item,   "AutoCAD R14",          "mnuOpenCAD"},
    {"mnuOpenCDR",          Menu,   "用CorelDraw打开",       "mnuFile",        Hidden | Disabled},
    {"mnuOpenCDR9",         Item,   "CorelDraw9",           "mnuOpenCDR"},
    {"mnuOpenCDR10",        Item,   "CorelDraw10",          "mnuOpenCDR"},
    {"mnuInsertBlock",      Menu,   "插块(&I)",              "mnuFile",        Disabled},
    {"mnuInsertBlock2007",  Item,   "AutoCAD 2007",         "mnuInsertBlock"},
    {"mnuInsertBlock2006",  Item,   "AutoCAD 2006",         "mnuInsertBlock"},
    {"mnuInsertBlock2005",  Item,   "AutoCAD 2005",         "mnuInsertBlock"},
    {"mnuInsertBlock2004",  Item,   "AutoCAD 2004",         "mnuInsertBlock"},
    {"mnuInsertBlock2002",  Item,   "AutoCAD 2002",         "mnuInsertBlock"},
    {"mnuInsertBlock2000",  Item,   "AutoCAD 2000",         "mnuInsertBlock"},
    {"mnuS1",               Sep,    nullptr,                "mnuFile"},
    {"mnuSee",              Item,   "查看(&S)",              "mnuFile",        Disabled},
    {"mnuProperty",         Item,   "属性(&R)",              "mnuFile",        Disabled},
    {"aaa",                 Sep,    nullptr,                "mnuFile"},
    {"mnuChangeDwg",        Item,   "批量转换Dwg图",          "mnuFile"},
    {"mnuS2",               Sep,    nullptr,                "mnuFile",        Hidden},
    {"mnuSetting",          Item,   "设置(&E)",              "mnuFile",        Enabled,            nullptr, nullptr,  "Ctrl+E"},
    {"mnuS3",               Sep,    nullptr,                "mnuFile"},
    {"mnuQuit",             Item,   "退出(&X)",              "mnuFile",        Enabled,            nullptr, nullptr,  "Ctrl+Q"},

    {"mnuEdit",             Menu,   "编辑(&E)"},
    {"mnuCopyTo",           Item,   "复制到(&C)",            "mnuEdit"},
    {"mnuMoveTo",           Item,   "移动到(&M)",            "mnuEdit"},
    {"mnuS4",               Sep,    nullptr,                "mnuEdit",        Hidden},
    {"mnuDelete",           Item,   "删除(&D)",              "mnuEdit",        Enabled,            nullptr, nullptr,  "Del"},
    {"mnuRename",           Item,   "重命名(&R)",            "mnuEdit",        Enabled,            nullptr, nullptr,  "F2"},
    {"mnuS5",               Sep,    nullptr,                "mnuEdit",        Hidden},
    {"mnuSelectAll",        Item,   "全选(&A)",              "mnuEdit",        Hidden,             nullptr, nullptr,  "Ctrl+A"},

    {"mnuView",             Menu,   "查看(&V)"},
    {"mnuToolBar",          Check,  "工具栏(&T)",            "mnuView",        Checked},
    {"mnuStatusBar",        Check,  "状态栏(&B)",            "mnuView",        Checked},
    {"mnuPreWindow",        Check,  "预览窗口(&P)",          "mnuView",        Checked},
    {"mnuS6",               Sep,    nullptr,                "mnuView"},
    {"mnuViewMode",         Menu,   "文件列表(&I)",          "mnuView"},
    {"mnuViewThumb",        Option, "缩略图(&H)",            "mnuViewMode",    Checked,            nullptr, "view",   "F7"},
    {"mnuViewList",         Option, "列表(&L)",              "mnuViewMode",    Enabled,            nullptr, "view",   "F8"},
    {"mnuViewReport",       Option, "详细资料(&D)",          "mnuViewMode",    Enabled,            nullptr, "view",   "F9"},
    {"mnuS7",               Sep,    nullptr,                "mnuView",        Hidden},
    {"mnuFilterMode",       Menu,   "文件过滤(&F)",          "mnuView"},
    {"mnuFilterFile",       Option, "可预览文件",            "mnuFilterMode",  Checked,            nullptr, "filter"},
    {"mnuDwgFile",          Option, "Dwg文件",              "mnuFilterMode",  Enabled,            nullptr, "filter"},
    {"mnuAllFile",          Option, "全部文件",              "mnuFilterMode",  Enabled,            nullptr, "filter"},
    {"mnuListIcon",         Menu,   "排列图标(&I)",          "mnuView",        Hidden},
    {"mnuByName",           Item,   "按名称",                "mnuListIcon"},
    {"mnuBySize",           Item,   "按大小",                "mnuListIcon"},
    {"mnuByType",           Item,   "按文件类型",            "mnuListIcon"},
    {"mnuByDate",           Item,   "按日期",                "mnuListIcon"},
    {"mnuS9",               Sep,    nullptr,                "mnuListIcon",    Hidden},
    {"mnuByAsc",            Item,   "升序排列",              "mnuListIcon"},
    {"mnuByDesc",           Item,   "降序排列",              "mnuListIcon"},
    {"mnuS8",               Sep,    nullptr,                "mnuView"},
    {"mnuRefresh",          Item,   "刷新(&R)",              "mnuView",        Enabled,            nullptr, nullptr,  "F5"},

    {"mnuWindow",           Menu,   "窗口(&W)",              nullptr,          Hidden},
    {"mnuWR",               Item,   "随意",                  "mnuWindow"},
    {"mnuWH",               Item,   "水平平铺(&H)",          "mnuWindow"},
    {"mnuWV",               Item,   "垂直平铺(&V)",          "mnuWindow"},
    {"mnuS10",              Sep,    nullptr,                "mnuWindow",      Hidden},
    {"mnuS11",              Sep,    nullptr,                "mnuWindow",      Hidden},
    {"mnuTop",              Item,   "总在最前",              "mnuWindow",      Enabled,            nullptr, nullptr,  "Ctrl+T"},

    {"mnuHelp",             Menu,   "帮助(&H)"},
    {"mnuReadme",           Item,   "软件说明(&R)",          "mnuHelp"},
    {"mnuS13",              Sep,    nullptr,                "mnuHelp",        Hidden},
    {"mnuQXWebsite",        Item,   "Torvane网站(&Z)",       "mnuHelp",        Hidden},
    {"mnuAbout",            Item,   "关于 Sketra(&A)",       "mnuHelp"},
};
// clang-format on

} // namespace

// The span points into the constant table and copies nothing. The table has static storage, so the
// span stays valid for the whole run, and callers can read the rows but not change them; later
// changes of state belong to the tools made from them.
std::span<const ToolSpec> menuTools()
{
    // The span takes its length from the array type, so a row added or removed needs no count to
    // be changed.
    return Tools;
}

} // namespace sketra
