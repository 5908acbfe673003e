// SPDX-License-Identifier: MIT
#include "main/fileops/operationtexts.h"

#include "main/app/cuttext.h"
#include "main/fileops/pathparts.h"
#include "main/fileops/reasons.h"

namespace sketra::fileops {

namespace {

// The names in the messages and in the replace dialog; the delete questions
// allow more.
constexpr qint16 NameBytes = 20;
// A limit in bytes, like NameBytes, not in characters.
constexpr qint16 QuestionNameBytes = 30;
constexpr qsizetype ShownFailures = 10;

const QString ErrorTitle = QStringLiteral("错误");

// The words in which the transfers differ; the functions below put the sentences together around
// them.
struct TransferTexts {
    Transfer transfer;
    const char16_t *title;  // of its refusals
    const char16_t *cannot; // how each message begins
    bool namesMissing;      // the missing-file message names the file
    const char16_t *verb;   // what happens to the files
};
// clang-format off
constexpr TransferTexts TransferTable[] = {
    // transfer            title                 message begins     names a missing file  verb
    {Transfer::PasteCopy, u"复制文件时出错",     u"无法复制文件",     true,                  u"复制"},
    {Transfer::PasteCopyWithRecords,
                          u"复制文件时出错",     u"无法复制文件",     true,                  u"复制"},
    {Transfer::PasteCut,  u"剪切文件时出错",     u"无法剪切文件",     true,                  u"移动"},
    {Transfer::CopyTo,    u"复制文件时出错",     u"无法复制文件",     false,                 u"复制"},
    {Transfer::MoveTo,    u"移动文件时出错",     u"无法移动文件",     false,                 u"移动"},
};
// clang-format on

const TransferTexts &textsOf(Transfer transfer)
{
    // Rows are found by their `transfer` value, so their order in the table does not matter except
    // for the fallback.
    for (const TransferTexts &t : TransferTable) {
        if (t.transfer == transfer)
            return t;
    }
    // A value without a row gets the texts of PasteCopy, so the reference is valid in every case.
    // A new Transfer needs its own row, or its messages will speak of copying.
    return TransferTable[0];
}

// The folder is dropped before cutting, so the bytes are spent on the file name alone.
QString cutName(const QString &path, qint16 bytes = NameBytes)
{
    return CutText(fileNameOf(path), bytes);
}

// The last value is the index of the default button: 0 is the only one here, while noTrashPrompt()
// passes 1 for No.
ui::Prompt critical(const QString &title, const QString &text)
{
    return {ui::Icon::Critical, title, text, ui::Buttons::Ok, 0};
}

} // namespace

ui::Prompt sameFolderPrompt(Transfer transfer)
{
    const TransferTexts &t = textsOf(transfer);
    return critical(QString::fromUtf16(t.title), QString::fromUtf16(t.cannot) + QStringLiteral(": 源文件名与目标文件名相同。"));
}

ui::Prompt missingPrompt(Transfer transfer, const QString &path)
{
    const TransferTexts &t = textsOf(transfer);
    // The space belongs to the name, so leaving the name out leaves no gap before the colon:
    // PasteCut gives "无法剪切文件 a.dwg: …", MoveTo "无法移动文件: …".
    const QString name = t.namesMissing ? u' ' + cutName(path) : QString();
    return critical(QString::fromUtf16(t.title),
                    QString::fromUtf16(t.cannot) + name + QStringLiteral(": 无法读源文件或磁盘。"));
}

ui::Prompt folderClashPrompt(Transfer transfer, const QString &path)
{
    const TransferTexts &t = textsOf(transfer);
    return critical(QString::fromUtf16(t.title), QString::fromUtf16(t.cannot) + u' ' + cutName(path)
                                                     + QStringLiteral(": 目标文件夹中已有同名的文件夹或文件, 不能合并。"));
}

QString failureLine(Transfer transfer, const QString &path, const fileoperation::Result &result)
{
    QString why = reasonText(result.error);
    // Here the copy has arrived and result.error tells why the source could not be removed. The
    // text says so first; otherwise the user would take the file for not transferred.
    if (result.status == fileoperation::Status::SourceKept)
        why = QStringLiteral("文件已复制到目标文件夹, 但无法删除源文件: ") + why;
    return QString::fromUtf16(textsOf(transfer).cannot) + u' ' + cutName(path) + QStringLiteral(": ") + why;
}

// Each part has its own sentence, left out when its count is zero or its name empty. MoveTo with 3
// arrived, a.dwg stopped while replacing and 2 not begun reads "已停止移动。已移动 3 个文件。“a.dwg”没有移动,
// 目标文件夹中原有的同名文件保持不变。其余 2 个文件没有移动。"
ui::Prompt stoppedPrompt(Transfer transfer, int arrived, const QString &stopped, bool replacing, int notBegun)
{
    const QString verb = QString::fromUtf16(textsOf(transfer).verb);
    QString text = QStringLiteral("已停止") + verb + QStringLiteral("。");
    if (arrived > 0)
        text += QStringLiteral("已") + verb + u' ' + QString::number(arrived) + QStringLiteral(" 个文件。");
    if (!stopped.isEmpty()) {
        text += QStringLiteral("“") + cutName(stopped) + QStringLiteral("”没有") + verb;
        text += replacing ? QStringLiteral(", 目标文件夹中原有的同名文件保持不变。") : QStringLiteral("。");
    }
    if (notBegun > 0)
        text += QStringLiteral("其余 ") + QString::number(notBegun) + QStringLiteral(" 个文件没有") + verb + QStringLiteral("。");
    // Information, not Critical: the user asked for the stop.
    return {ui::Icon::Information, verb + QStringLiteral("文件"), text, ui::Buttons::Ok, 0};
}

QString deleteQuestion(const QStringList &paths)
{
    if (paths.size() > 1)
        return QStringLiteral("确实要将这 ") + QString::number(paths.size()) + QStringLiteral(" 项放入回收站吗?");
    // value(0) gives an empty string for an empty list, where indexing would go out of range.
    return QStringLiteral("确实要把“") + cutName(paths.value(0), QuestionNameBytes) + QStringLiteral("”放入回收站吗?");
}

ui::Prompt deleteMissingPrompt(const QString &path)
{
    return critical(QStringLiteral("删除文件时出错"),
                    QStringLiteral("无法删除 ") + cutName(path) + QStringLiteral("。\r\n\r\n请确定指定的文件名是否正确。"));
}

ui::Prompt noTrashPrompt(const QStringList &paths)
{
    // One file is named, several are only counted, as in deleteQuestion().
    const QString text =
        paths.size() > 1
            ? QStringLiteral("无法将这 ") + QString::number(paths.size())
                  + QStringLiteral(" 项放入回收站: 它们所在的磁盘没有回收站。\r\n\r\n是否要永久删除这些文件?")
            : QStringLiteral("无法将“") + cutName(paths.value(0), QuestionNameBytes)
                  + QStringLiteral("”放入回收站: 它所在的磁盘没有回收站。\r\n\r\n是否要永久删除此文件?");
    // No is the default: nothing is deleted for good unless the user says so.
    return {ui::Icon::Exclamation, QStringLiteral("确认文件删除"), text, ui::Buttons::YesNo, 1};
}

QString deleteFailureLine(const QString &path, const fileoperation::Result &result)
{
    // Only the errno's reason is used; result.status plays no part in the text.
    return QStringLiteral("无法删除 ") + cutName(path) + QStringLiteral(": ") + reasonText(result.error);
}

ui::Prompt failuresPrompt(const QStringList &lines)
{
    // mid() copes with shorter lists by returning what there is.
    QStringList shown = lines.mid(0, ShownFailures);
    // The closing line gives the total, not the remainder: 12 failures show ten lines and then "……
    // 共 12 个文件未能完成。", while exactly ten show no closing line.
    if (lines.size() > ShownFailures)
        shown << QStringLiteral("…… 共 ") + QString::number(lines.size()) + QStringLiteral(" 个文件未能完成。");
    return critical(ErrorTitle, shown.join(u'\n'));
}

ui::Prompt errorPrompt(const QString &description)
{
    return critical(ErrorTitle, description);
}

} // namespace sketra::fileops
