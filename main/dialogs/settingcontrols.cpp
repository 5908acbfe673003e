// SPDX-License-Identifier: MIT
#include "main/dialogs/settingcontrols.h"

#include <iterator>

namespace sketra {

namespace {

using C = SettingControl;
using K = ControlKind;
using R = OkRule;
// Values for the enabled column of Rows. BrowseFixedFolder and DeleteFileType are the rows that
// begin with Off.
constexpr bool On = true;
constexpr bool Off = false;

// clang-format off
constexpr SettingTab Tabs[] = {
    // caption       frame           stretch
    {u"文件夹",      u"启动时打开",  0},
    {u"缩略图",      u"缩略图",      0},
    {u"外部程序",    u"外部程序",    0},
    {u"浏览缓存",    u"图像缓存",    1},
    {u"文件过滤",    u"文件过滤",    -1},
    {u"分页显示",    u"分页",        0},
};

// A row's position must equal its SettingControl value, because settingControl indexes the table
// directly. The tab column is a position in Tabs, counted from 0: ClearProgram, with 2, 1, 2, 1,
// goes on the tab 外部程序 in the second row and third column, one column wide. Buttons whose action
// can end without a change, such as a browse, use WhenChanged. ClearCache uses Leaves, so emptying
// the cache does not count as a change to confirm.
constexpr SettingControlRow Rows[] = {
    // control               name               kind       tab row col span caption                                      enabled ok
    {C::OpenLastFolder,    "Option1(0)",      K::Option, 0,  0,  0,  2,   u"上次退出时的文件夹",                      On,  R::Enables},
    {C::OpenDesktop,       "Option1(1)",      K::Option, 0,  1,  0,  2,   u"系统默认(桌面)",                          On,  R::Enables},
    {C::OpenFixedFolder,   "Option1(2)",      K::Option, 0,  2,  0,  2,   u"指定文件夹",                              On,  R::Enables},
    {C::FixedFolder,       "Text1",           K::Text,   0,  3,  0,  1,   nullptr,                                    On,  R::None},
    {C::BrowseFixedFolder, "Command3",        K::Button, 0,  3,  1,  1,   u"浏览..",                                  Off, R::WhenChanged},
    {C::ThumbSideText,     "Label2(0)",       K::Label,  1,  0,  0,  1,   nullptr,                                    On,  R::None},
    {C::ThumbSide,         "Slider1",         K::Slider, 1,  1,  0,  1,   nullptr,                                    On,  R::Enables},
    {C::ThumbBack,         "Check1",          K::Check,  1,  2,  0,  1,   u"缩略图显示背景",                          On,  R::Enables},
    {C::ThumbChange,       "Check2",          K::Check,  1,  3,  0,  1,   u"缩略图边长改变时重新生成缩略图",          On,  R::Enables},
    {C::Program,           "Text2",           K::Text,   2,  0,  0,  3,   nullptr,                                    On,  R::None},
    {C::BrowseProgram,     "Command4",        K::Button, 2,  1,  1,  1,   u"浏览..",                                  On,  R::WhenChanged},
    {C::ClearProgram,      "Command2",        K::Button, 2,  1,  2,  1,   u"清除",                                    On,  R::WhenChanged},
    {C::ProgramNote,       "Label3",          K::Label,  2,  2,  0,  3,   u"( 用户可自定义用于打开Dwg文件的程序 )",   On,  R::None},
    {C::CacheFolderText,   "Label4",          K::Label,  3,  0,  0,  1,   u"存放路径",                                On,  R::None},
    {C::CacheFolder,       "Text3",           K::Text,   3,  0,  1,  1,   nullptr,                                    On,  R::None},
    {C::BrowseCacheFolder, "Command1",        K::Button, 3,  0,  2,  1,   u"浏览..",                                  On,  R::WhenChanged},
    {C::CacheSize,         "Label5",          K::Label,  3,  1,  0,  3,   nullptr,                                    On,  R::None},
    {C::ClearCache,        "Command5",        K::Button, 3,  2,  0,  3,   u"清空图像缓存",                            On,  R::Leaves, Qt::AlignRight},
    {C::FileTypes,         "ComboFile",       K::Combo,  4,  0,  0,  3,   nullptr,                                    On,  R::Leaves},
    {C::AddFileType,       "CommandAdd",      K::Button, 4,  1,  0,  1,   u"添加",                                    On,  R::WhenChanged},
    {C::DeleteFileType,    "CommandDel",      K::Button, 4,  1,  1,  1,   u"删除",                                    Off, R::WhenChanged},
    {C::DefaultFileTypes,  "CommandDefault",  K::Button, 4,  1,  2,  1,   u"默认",                                    On,  R::Enables},
    {C::PageSizeText,      "Label2(2)",       K::Label,  5,  0,  0,  1,   nullptr,                                    On,  R::None},
    {C::PageSize,          "Slider2",         K::Slider, 5,  1,  0,  1,   nullptr,                                    On,  R::Enables},
    {C::PagingNote,        "Label6",          K::Label,  5,  2,  0,  1,   u"( 用户可根据自己机子的性能调整分页 )",   On,  R::None},
};
// clang-format on

constexpr bool rowsInControlOrder()
{
    // Walks the rows that exist and stops at the first one out of place, so a swapped, repeated or
    // skipped control fails here.
    for (int i = 0; i < int(std::size(Rows)); ++i) {
        if (int(Rows[i].control) != i)
            return false;
    }
    // Rows dropped from the end would pass the loop, so the count is compared too: PagingNote is
    // 24 and the table has 25 rows. PagingNote has to stay the last enumerator; one added after it
    // without a row would go unnoticed by this test.
    return std::size(Rows) == int(SettingControl::PagingNote) + 1;
}
// Turns a misplaced row into a build error, where a lookup would otherwise quietly return another
// control's row.
static_assert(rowsInControlOrder(), "one row per control, in the order of SettingControl");

// The text ends with a colon and a space so that a value can follow it. The row of ThumbSideText
// therefore has a null caption.
constexpr SliderRange ThumbSide{40, 130, 10, u"缩略图边长: "};
constexpr SliderRange PageSize{25, 300, 25, u"每页显示缩略图个数: "};

} // namespace

// The span views a constant static array, so it stays valid for the whole run and callers own
// nothing.
std::span<const SettingControlRow> settingControls()
{
    return Rows;
}

// A plain index with no range check: PageSize is 23 and yields Rows[23]. The argument must be a
// real enumerator.
const SettingControlRow &settingControl(SettingControl control)
{
    return Rows[int(control)];
}

// The order here is what the tab numbers in Rows refer to, so moving a tab means renumbering its
// rows; nothing checks this at build time.
std::span<const SettingTab> settingTabs()
{
    return Tabs;
}

const SliderRange &thumbSideRange()
{
    return ThumbSide;
}

const SliderRange &pageSizeRange()
{
    return PageSize;
}

} // namespace sketra
