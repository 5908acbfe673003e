// SPDX-License-Identifier: MIT
#pragma once
// The control's failures: one row each, with the number a caller sees and
// the text the viewer or the conversion dialog shows to the user.
//
// A failed operation raises an automation error whose status is
// 0x80040000 | number, with the source "DDVue" and the row's text, its
// "%1" replaced by the file name the operation was working on.

#include "platform/com/error.h"

#include <QString>

namespace ddvue {

enum class Failure : qint32 {
    FileMissing = 1,     // no regular file at the path
    UnknownType = 2,     // neither DWG nor DXF
    DxfUnreadable = 3,   // the DXF reader found no drawing in the file
    DwgNotConverted = 4, // the DWG converters failed on a drawing they did not call damaged
    DwgTimedOut = 5,     // the DWG converter took longer than its limit
    ConverterMissing = 6, // Node or the converter script is not there
    NoDrawing = 7,       // nothing is loaded
    OntoShownFile = 8,   // a save would overwrite the file on show
    WriteFailed = 9,     // the target could not be written
    NoDwgWriter = 10,    // a DWG release other than the drawing's own
    NoDwfWriter = 11,    // DWF
    BadVersion = 12,     // a release code outside the table
    BadMode = 13,        // an interaction mode outside 1 … 4
    PrintFailed = 14,    // the printer refused the job
    NoDxfSource = 15,    // a drawing shown from its preview has no DXF
    DxfTimedOut = 16,    // the DXF reader took longer than its limit
    DwgDamaged = 17,     // the DWG converter found the file broken
    Cancelled = 18,      // the user (or a newer load) ended the load
    ReaderMissing = 19,  // the reader program is not there
    ReaderFailed = 20,   // the reader program died or answered nonsense
    ConvertedUnreadable = 21, // the DXF a DWG was converted to could not be read
    NoCacheFolder = 22,  // the folder for converted drawings cannot be made
    Unopenable = 23,     // the file is there but cannot be opened for reading
    TooManyEntities = 24, // the drawing's inserts make more entities than the reader reads
    TooMuchMemory = 25,  // reading the drawing needs more memory than the reader may take
};

struct FailureText {
    Failure failure;
    const char *text; // UTF-8
};

// clang-format off
inline constexpr FailureText failureTexts[] = {
    {Failure::FileMissing,      "文件不存在或不是普通文件：%1"},
    {Failure::UnknownType,      "不支持的文件类型，只能打开 DWG 和 DXF 图：%1"},
    {Failure::DxfUnreadable,    "无法读取 DXF 图，文件可能已损坏：%1"},
    {Failure::DwgNotConverted,  "DWG 转换程序读不了这个图：%1"},
    {Failure::DwgTimedOut,      "转换 DWG 图超过 60 秒，已放弃：%1"},
    {Failure::ConverterMissing, "找不到 DWG 转换程序（Node.js 或其脚本）：%1"},
    {Failure::NoDrawing,        "没有打开的图形"},
    {Failure::OntoShownFile,    "不能覆盖正在显示的图形文件：%1"},
    {Failure::WriteFailed,      "无法写入文件：%1"},
    {Failure::NoDwgWriter,      "本系统没有能写出该版本 DWG 文件的组件，只能保存为图形原有的版本：%1"},
    {Failure::NoDwfWriter,      "本系统没有能写出 DWF 文件的组件：%1"},
    {Failure::BadVersion,       "不认识的 DWG 版本代码：%1"},
    {Failure::BadMode,          "不认识的操作方式：%1"},
    {Failure::PrintFailed,      "打印失败：%1"},
    {Failure::NoDxfSource,      "图形只显示了预览图，没有可保存的图形数据：%1"},
    {Failure::DxfTimedOut,      "读取图形超过 30 秒，已放弃：%1"},
    {Failure::DwgDamaged,       "无法读取 DWG 图，文件可能已损坏：%1"},
    {Failure::Cancelled,        "已取消打开图形：%1"},
    {Failure::ReaderMissing,    "找不到图形读取程序（ddvueread），无法打开图形：%1"},
    {Failure::ReaderFailed,     "图形读取程序出错，无法打开图形：%1"},
    {Failure::ConvertedUnreadable, "无法读取这个 DWG 图：两种转换方法都试过了，转换出来的图都读不出来：%1"},
    {Failure::NoCacheFolder,    "无法建立存放转换结果的缓存目录：%1"},
    {Failure::Unopenable,       "无法打开文件，可能没有读取的权限：%1"},
    {Failure::TooManyEntities,  "图形太大，无法打开：图中的块插入展开后图元超过 2000 万个：%1"},
    {Failure::TooMuchMemory,    "图形太大，无法打开：读取这个图需要的内存超过了允许的上限：%1"},
};
// clang-format on

// Follows the text of a failed load that shows the drawing's stored preview
// picture instead of the drawing.
inline constexpr const char *previewShownNote = "（显示的是图中保存的预览图）";

inline constexpr qint32 failureStatusBase = qint32(0x80040000);
inline constexpr const char *failureSource = "DDVue";

// The row's text with %1 filled in.
QString failureText(Failure failure, const QString &subject = {});
// The automation error that an operation raises.
com::Error failureError(Failure failure, const QString &subject = {});

} // namespace ddvue
