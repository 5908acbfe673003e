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
    DwgNotConverted = 4, // the DWG converter failed on the drawing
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
    {Failure::DwgNotConverted,  "无法读取 DWG 图，文件可能已损坏，只显示图中保存的预览图：%1"},
    {Failure::DwgTimedOut,      "读取 DWG 图超过 30 秒，已放弃：%1"},
    {Failure::ConverterMissing, "找不到 DWG 转换程序（Node.js 或其脚本），只显示图中保存的预览图：%1"},
    {Failure::NoDrawing,        "没有打开的图形"},
    {Failure::OntoShownFile,    "不能覆盖正在显示的图形文件：%1"},
    {Failure::WriteFailed,      "无法写入文件：%1"},
    {Failure::NoDwgWriter,      "本系统没有能写出该版本 DWG 文件的组件，只能保存为图形原有的版本：%1"},
    {Failure::NoDwfWriter,      "本系统没有能写出 DWF 文件的组件：%1"},
    {Failure::BadVersion,       "不认识的 DWG 版本代码：%1"},
    {Failure::BadMode,          "不认识的操作方式：%1"},
    {Failure::PrintFailed,      "打印失败：%1"},
    {Failure::NoDxfSource,      "图形只显示了预览图，没有可保存的图形数据：%1"},
    {Failure::DxfTimedOut,      "读取 DXF 图超过 30 秒，已放弃，文件可能已损坏：%1"},
};
// clang-format on

inline constexpr qint32 failureStatusBase = qint32(0x80040000);
inline constexpr const char *failureSource = "DDVue";

// The row's text with %1 filled in.
QString failureText(Failure failure, const QString &subject = {});
// The automation error that an operation raises.
com::Error failureError(Failure failure, const QString &subject = {});

} // namespace ddvue
