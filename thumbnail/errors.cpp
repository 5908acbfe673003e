// SPDX-License-Identifier: MIT
#include "errors.h"

#include "enums.h"

#include <iterator>

namespace thumbnail {

namespace {

// Turns a failure into the COM exception a client receives and notes it as the last error. raise
// looks up the table row and hands it to raiseThumbError, which builds the exception with
// thumbError, records code and level in LastError and throws. recordIconFailure takes the same
// path but swallows the exception, so the caller carries on.
constexpr qint32 iconFailureCode = 1;

// clang-format off
//                                  error                     code                            message
constexpr ThumbErrorRow rows[] = {
    {ThumbError::InputEmpty,   qint32(ErrorCode::NoFile1),     u"输入文件不能为空"},
    {ThumbError::OutputEmpty,  qint32(ErrorCode::NoFile2),     u"输出文件不能为空"},
    {ThumbError::OutputFolder, qint32(ErrorCode::NoFile2),     u"输出文件创建失败"},
    {ThumbError::InputMissing, qint32(ErrorCode::NoFile0),     u"无法读取文件,请检查文件是否存在!"},
    {ThumbError::TempFolder,   qint32(ErrorCode::GetTmpFile0), u"无法创建临时文件!"},
    {ThumbError::DiskFull,     qint32(ErrorCode::GetTmpFile0), u"磁盘已满"},
    {ThumbError::IconContext,  iconFailureCode,                u"创建图片DC失败!"},
    {ThumbError::IconDraw,     iconFailureCode,                u"绘制图标失败!"},
    {ThumbError::IconBitmap,   iconFailureCode,                u"删除图片DC失败!"},
    {ThumbError::IconUnknown,  iconFailureCode,                u"未知错误!"},
};
// clang-format on

static_assert(std::size(rows) == size_t(ThumbError::IconUnknown) + 1, "one row per error");

// The failure bit and FACILITY_ITF of an HRESULT. A code wider than 16 bits reaches into the
// facility: 90000 is 0x15F90, so the OR gives 0x80055F90, facility 5 instead of 4.
constexpr quint32 statusBase = 0x80040000u;

qint32 levelOf(bool fatal) { return qint32(fatal ? ErrorLevel::Deadliness : ErrorLevel::NoDeadliness); }

} // namespace

// Indexes by the enum's value without a range check. The assertion above compares only the count,
// so rows must be kept in ThumbError's order by hand.
const ThumbErrorRow &errorRow(ThumbError error)
{
    return rows[size_t(error)];
}

com::Error thumbError(QStringView function, QStringView message, qint32 code, QStringView sourceFile)
{
    const com::HRESULT status = com::hr(statusBase | quint32(code));
    QString source = QStringLiteral("读取图形信息(函数名称：");
    source.append(function).append(u')');
    QString description = message.toString();
    if (!sourceFile.isEmpty())
        description.append(QStringLiteral("源文件名：")).append(sourceFile);
    return com::Error(status, status, std::move(source), std::move(description));
}

void raiseThumbError(LastError &last, QStringView function, QStringView message, qint32 code,
                     QStringView sourceFile, bool fatal)
{
    // Built before the record is made, so a failure while putting its strings together leaves the
    // last error as it was.
    com::Error e = thumbError(function, message, code, sourceFile);
    last.record(code, levelOf(fatal));
    throw e;
}

void raise(LastError &last, ThumbError error, QStringView sourceFile)
{
    const ThumbErrorRow &row = errorRow(error);
    raiseThumbError(last, functionGetThumbNail, QStringView(row.message), row.code, sourceFile, true);
}

// The four icon steps share code 1 and are recorded with level -1; which step failed is known only
// to the discarded exception.
void recordIconFailure(LastError &last, ThumbError step, QStringView currentInput)
{
    // Raised and consumed at once: only the record of it remains.
    try {
        const ThumbErrorRow &row = errorRow(step);
        raiseThumbError(last, functionSaveIconAsBMP, QStringView(row.message), row.code, currentInput, true);
    } catch (const com::Error &) {
    }
}

} // namespace thumbnail
