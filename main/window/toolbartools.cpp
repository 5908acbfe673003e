// The tool bar of the main window (SmartUIToolbar), in bar order with its
// separators. Bar buttons show their text as the tool tip.

#include "main/window/maintools.h"

namespace sketra {

using controls::Checked;
using controls::Disabled;
using controls::Enabled;
using controls::Hidden;
using controls::ToolKind;
using controls::ToolSpec;

namespace {

// These four constants only shorten the kind column of the table. A Button row stands for one
// command: its key goes to commandOfTool, which compares it letter by letter with its routes, so
// "tbrSee" gives "mnuSee". A key renamed here has to be renamed there too, or the click finds no
// command.
constexpr ToolKind Button = ToolKind::Button;
// A separator row normally gives just its key and kind, and the columns left out keep their
// defaults. "tbrS7" is the exception: it spells out the empty text and holder to reach the start
// column, because it begins Hidden together with the two CorelDraw buttons after it. If it were
// visible while they are hidden, it would stand right beside "tbrS8".
constexpr ToolKind Sep = ToolKind::Separator;
// A holder is the row whose key other rows name in their holder column, as "tbrOpenCadR2007" names
// "tbrOpenCAD". The two AutoCAD holders start Disabled while the rows under them are Enabled, so
// the state to change is the holder's. Holder keys have no route in commandOfTool, which returns
// an empty string for them.
constexpr ToolKind DropDown = ToolKind::Holder;
// Option rows carry a group name, "view" or "filter", and one row of each group starts Checked:
// "tbrViewThumb" and "tbrFilterFile". A new option needs the group name of its neighbours and must
// not start Checked as well.
constexpr ToolKind Option = ToolKind::Option;

// clang-format off
constexpr ToolSpec Tools[] = {
    // key                  kind      text               holder            start               image              group
    {"tbrS1",               Sep},
    {"tbrOpenCAD",          DropDown, "用AutoCAD打开",    nullptr,          Disabled,           "imgOpenCAD"},
    {"tbrOpenCadR2007",     Button,   "AutoCAD 2007",    "tbrOpenCAD",     Enabled,            "imgOpenCadR2007"},
    {"tbrOpenCadR2006",     Button,   "AutoCAD 2006",    "tbrOpenCAD",     Enabled,            "imgOpenCadR2006"},
    {"tbrOpenCadR2005",     Button,   "AutoCAD 2005",    "tbrOpenCAD",     Enabled,            "imgOpenCadR2005"},
    {"tbrOpenCadR2004",     Button,   "AutoCAD 2004",    "tbrOpenCAD",     Enabled,            "imgOpenCadR2004"},
    {"tbrOpenCadR2002",     Button,   "AutoCAD 2002",    "tbrOpenCAD",     Enabled,            "imgOpenCadR2002"},
    {"tbrOpenCadR2000",     Button,   "AutoCAD 2000",    "tbrOpenCAD",     Enabled,            "imgOpenCadR2000"},
    {"tbrOpenCadR14",       Button,   "AutoCAD R14",     "tbrOpenCAD",     Enabled,            "imgOpenCadR14"},
    {"tbrInsertBlock",      DropDown, "插块",             nullptr,          Disabled,           "imgInsertBlock"},
    {"tbrInsertBlock2007",  Button,   "AutoCAD 2007",    "tbrInsertBlock"},
    {"tbrInsertBlock2006",  Button,   "AutoCAD 2006",    "tbrInsertBlock"},
    {"tbrInsertBlock2005",  Button,   "AutoCAD 2005",    "tbrInsertBlock"},
    {"tbrInsertBlock2004",  Button,   "AutoCAD 2004",    "tbrInsertBlock"},
    {"tbrInsertBlock2002",  Button,   "AutoCAD 2002",    "tbrInsertBlock"},
    {"tbrInsertBlock2000",  Button,   "AutoCAD 2000",    "tbrInsertBlock"},
    {"tbrS6",               Sep},
    {"tbrSee",              Button,   "查看",             nullptr,          Disabled,           "imgSee"},
    {"tbrS2",               Sep},
    {"tbrViewThumb",        Option,   "缩略图",           nullptr,          Checked,            "imgViewThumb",    "view"},
    {"tbrViewList",         Option,   "列表",             nullptr,          Enabled,            "imgViewList",     "view"},
    {"tbrViewReport",       Option,   "详细资料",         nullptr,          Enabled,            "imgViewReport",   "view"},
    {"tbrS3",               Sep},
    {"tbrFilterMode",       DropDown, "文件过滤",         nullptr,          Enabled,            "imgFilterMode"},
    {"tbrFilterFile",       Option,   "可预览文件",        "tbrFilterMode",  Checked,            nullptr,           "filter"},
    {"tbrDwgFile",          Option,   "Dwg文件",          "tbrFilterMode",  Enabled,            nullptr,           "filter"},
    {"tbrAllFile",          Option,   "全部文件",          "tbrFilterMode",  Enabled,            nullptr,           "filter"},
    {"tbrS4",               Sep},
    {"tbrRefresh",          Button,   "刷新",             nullptr,          Enabled,            "imgRefresh"},
    {"tbrS5",               Sep},
    {"tbrProperty",         Button,   "属性",             nullptr,          Disabled,           "imgProperty"},
    {"tbrS7",               Sep,      nullptr,           nullptr,          Hidden},
    {"tbrOpenCdr9",         Button,   "用CorelDraw9打开",  nullptr,          Hidden | Disabled,  "imgOpenCdr9"},
    {"tbrOpenCdr10",        Button,   "用CorelDraw10打开", nullptr,          Hidden | Disabled,  "imgOpenCdr10"},
    {"tbrS8",               Sep},
    {"tbrSetting",          Button,   "设置",             nullptr,          Enabled,            "imgSetting"},
};
// clang-format on

} // namespace

// The span points at a constant array with static storage, so callers may keep it for the life of
// the program. Its length comes from the array, and a new row needs no count changed elsewhere.
std::span<const ToolSpec> toolbarTools()
{
    return Tools;
}

} // namespace sketra
