// The right-click menu of the file lists (SmartUIPopup): one root key,
// drpMenu, whose items follow in menu order.

#include "main/window/maintools.h"

namespace sketra {

using controls::Checked;
using controls::Disabled;
using controls::Enabled;
using controls::Hidden;
using controls::ToolKind;
using controls::ToolSpec;

namespace {

// Describes the right-click menu as constant data, one row per entry, and hands it out as a
// read-only span. The tree is built from strings: a row names its holder by key, and every
// holder's row stands before the rows that name it. Row order is menu order, so moving a row moves
// the entry. The start column gives only the initial state; composePopup later finds entries by
// the same keys and changes their visibility and the enabled state of the two paste entries. A
// renamed key must therefore be changed in the command table and in composePopup too.
constexpr ToolKind Item = ToolKind::Button;
// Separators have keys of their own, so they can be shown and hidden like commands. Their caption
// is an explicit nullptr because the columns are positional and the holder comes after it. drpS2
// starts hidden together with the CorelDraw submenu below it; if it were visible, it and drpS3
// would stand next to each other with nothing between them.
constexpr ToolKind Sep = ToolKind::Separator;
// A holder's key is repeated in the holder column of its children, as with drpOpenCAD and the
// AutoCAD versions below it. These links are plain strings, so the compiler does not notice a
// misspelt one.
constexpr ToolKind Submenu = ToolKind::Holder;
// Options sharing a group name are alternatives: three under "view" and three under "filter". One
// row in each group starts Checked, the thumbnails and the previewable files, and a new default
// means moving that mark, not adding a second. The filter rows pass nullptr as image to reach the
// group column.
constexpr ToolKind Option = ToolKind::Option;

// clang-format off
constexpr ToolSpec Tools[] = {
    // key                  kind     caption              holder            start               image              group
    {"drpMenu",             Submenu},
    {"drpOpenCAD",          Submenu, "用AutoCAD打开",      "drpMenu",        Disabled,           "imgOpenCAD"},
    {"drpOpenCadR2007",     Item,    "AutoCAD 2007",      "drpOpenCAD",     Enabled,            "imgOpenCadR2007"},
    {"drpOpenCadR2006",     Item,    "AutoCAD 2006",      "drpOpenCAD",     Enabled,            "imgOpenCadR2006"},
    {"drpOpenCadR2005",     Item,    "AutoCAD 2005",      "drpOpenCAD",     Enabled,            "imgOpenCadR2005"},
    {"drpOpenCadR2004",     Item,    "AutoCAD 2004",      "drpOpenCAD",     Enabled,            "imgOpenCadR2004"},
    {"drpOpenCadR2002",     Item,    "AutoCAD 2002",      "drpOpenCAD",     Enabled,            "imgOpenCadR2002"},
    {"drpOpenCadR2000",     Item,    "AutoCAD 2000",      "drpOpenCAD",     Enabled,            "imgOpenCadR2000"},
    {"drpOpenCadR14",       Item,    "AutoCAD R14",       "drpOpenCAD",     Enabled,            "imgOpenCadR14"},
    {"drpInsertBlock",      Submenu, "插块(N)",            "drpMenu",        Disabled,           "imgInsertBlock"},
    {"drpInsertBlock2007",  Item,    "AutoCAD 2007",      "drpInsertBlock"},
    {"drpInsertBlock2006",  Item,    "AutoCAD 2006",      "drpInsertBlock"},
    {"drpInsertBlock2005",  Item,    "AutoCAD 2005",      "drpInsertBlock"},
    {"drpInsertBlock2004",  Item,    "AutoCAD 2004",      "drpInsertBlock"},
    {"drpInsertBlock2002",  Item,    "AutoCAD 2002",      "drpInsertBlock"},
    {"drpInsertBlock2000",  Item,    "AutoCAD 2000",      "drpInsertBlock"},
    {"drpS1",               Sep,     nullptr,             "drpMenu"},
    {"drpSee",              Item,    "查看(&S)",           "drpMenu",        Disabled,           "imgSee"},
    {"drpOpenProc",         Item,    "自定义打开",          "drpMenu",        Disabled},
    {"drpChange",           Item,    "转换(&H)",           "drpMenu",        Disabled},
    {"drpS2",               Sep,     nullptr,             "drpMenu",        Hidden},
    {"drpOpenCdr",          Submenu, "用CorelDraw打开",    "drpMenu",        Hidden | Disabled},
    {"drpOpenCdr9",         Item,    "CorelDraw9",        "drpOpenCdr",     Hidden | Disabled,  "imgOpenCdr9"},
    {"drpOpenCdr10",        Item,    "CorelDraw10",       "drpOpenCdr",     Hidden | Disabled,  "imgOpenCdr10"},
    {"drpS3",               Sep,     nullptr,             "drpMenu"},
    {"drpCut",              Item,    "剪切(&T)",           "drpMenu",        Disabled,           "imgCut"},
    {"drpCopy",             Item,    "复制(&C)",           "drpMenu",        Disabled,           "imgCopy"},
    {"drpXcopy",            Item,    "复制..包含专业属性",   "drpMenu",        Disabled,           "imgXcopy"},
    {"drpProCopy",          Item,    "复制专业属性",        "drpMenu",        Disabled},
    {"drpProPaste",         Item,    "粘贴专业属性",        "drpMenu",        Disabled},
    {"drpS4",               Sep,     nullptr,             "drpMenu"},
    {"drpCopyTo",           Item,    "复制到..",           "drpMenu",        Disabled,           "imgCopyTo"},
    {"drpMoveTo",           Item,    "移动到..",           "drpMenu",        Disabled,           "imgMoveTo"},
    {"drpDelete",           Item,    "删除(&D)",           "drpMenu",        Disabled,           "imgDelete"},
    {"drpRename",           Item,    "重命名(&E)",         "drpMenu",        Disabled},
    {"drpPaste",            Item,    "粘贴(&P)",           "drpMenu",        Disabled,           "imgPaste"},
    {"drpS5",               Sep,     nullptr,             "drpMenu"},
    {"drpViewMode",         Submenu, "文件列表(&I)",        "drpMenu"},
    {"drpViewThumb",        Option,  "缩略图(&H)",          "drpViewMode",    Checked,            "imgViewThumb",    "view"},
    {"drpViewList",         Option,  "列表(&L)",           "drpViewMode",    Enabled,            "imgViewList",     "view"},
    {"drpViewReport",       Option,  "详细资料(&D)",        "drpViewMode",    Enabled,            "imgViewReport",   "view"},
    {"drpFilterMode",       Submenu, "文件过滤(&F)",        "drpMenu",        Enabled,            "imgFilterMode"},
    {"drpFilterFile",       Option,  "可预览文件",          "drpFilterMode",  Checked,            nullptr,           "filter"},
    {"drpDwgFile",          Option,  "Dwg文件",            "drpFilterMode",  Enabled,            nullptr,           "filter"},
    {"drpAllFile",          Option,  "全部文件",            "drpFilterMode",  Enabled,            nullptr,           "filter"},
    {"drpS6",               Sep,     nullptr,             "drpMenu"},
    {"drpSelectAll",        Item,    "全选(&L)",           "drpMenu"},
    {"drpRefresh",          Item,    "刷新(&R)",           "drpMenu",        Enabled,            "imgRefresh"},
    {"drpS7",               Sep,     nullptr,             "drpMenu"},
    {"drpProperty",         Item,    "属性(&O)",           "drpMenu",        Disabled,           "imgProperty"},
};
// clang-format on

} // namespace

// The span refers to the table itself, which has static storage, so callers may keep it for the
// whole run. Its length comes from the array, and adding a row needs no count changed elsewhere.
std::span<const ToolSpec> popupTools()
{
    return Tools;
}

} // namespace sketra
