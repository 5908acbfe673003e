// SPDX-License-Identifier: MIT
#pragma once
// The errors the control raises to its clients, one table row each, and
// RaiseThumbError, which turns a row into the automation exception and
// records it as the last error.
//
// The status a client sees is 0x80040000 with the code OR-ed in (not added):
// 300000 → 0x800493E0, 90000 → 0x80055F90, 1 → 0x80040001.

#include "lasterror.h"

#include "platform/com/error.h"

namespace thumbnail {

enum class ThumbError {
    InputEmpty,    // 300001 "输入文件不能为空"
    OutputEmpty,   // 300002 "输出文件不能为空"
    OutputFolder,  // 300002 "输出文件创建失败"
    InputMissing,  // 300000 "无法读取文件,请检查文件是否存在!"
    TempFolder,    // 90000  "无法创建临时文件!"
    DiskFull,      // 90000  "磁盘已满"
    IconContext,   // 1 "创建图片DC失败!"
    IconDraw,      // 1 "绘制图标失败!"
    IconBitmap,    // 1 "删除图片DC失败!"
    IconUnknown,   // 1 "未知错误!"
};

struct ThumbErrorRow {
    ThumbError error;
    qint32 code;
    const char16_t *message;
};

const ThumbErrorRow &errorRow(ThumbError error);

// The function names that the control's errors carry.
inline constexpr char16_t functionGetThumbNail[] = u"GetThumbNail";
inline constexpr char16_t functionSaveIconAsBMP[] = u"SaveIconAsBMP";

// The exception of an error: status 0x80040000 | code; source
// "读取图形信息(函数名称：<function>)"; description the message, followed by
// "源文件名：" and the source file when there is one.
com::Error thumbError(QStringView function, QStringView message, qint32 code, QStringView sourceFile);

// Records the code and the level (-1 when fatal, 1 otherwise) as the last
// error and throws the exception.
[[noreturn]] void raiseThumbError(LastError &last, QStringView function, QStringView message, qint32 code,
                                  QStringView sourceFile, bool fatal);

// A row of the table, raised for GetThumbNail with the fatal flag set.
[[noreturn]] void raise(LastError &last, ThumbError error, QStringView sourceFile = {});

// An icon that could not be drawn: recorded as the last error, never thrown
// at the client, whose call goes on.
void recordIconFailure(LastError &last, ThumbError step, QStringView currentInput);

} // namespace thumbnail
