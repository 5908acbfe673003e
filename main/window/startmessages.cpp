// SPDX-License-Identifier: MIT
#include "main/window/startmessages.h"

namespace sketra {

namespace {

// Pairs each start-up message with its icon and wording, and turns the matching row into a prompt
// on request. The rows hold plain UTF-16 pointers so that the table can be constexpr; the QStrings
// are made only when a prompt is built.
struct Row {
    StartMessage message;
    ui::Icon icon;
    const char16_t *title;
    const char16_t *text;
};

// clang-format off
constexpr Row Rows[] = {
    {StartMessage::AlreadyRunning,     ui::Icon::Exclamation, u"提示", u"Sketra已经运行！"},
    {StartMessage::DataFilesMissing,   ui::Icon::Critical,    u"警告", u"数据文件丢失！请重新安装Sketra。"},
    {StartMessage::ThumbFolderFailed,  ui::Icon::Critical,    u"警告", u"无法创建图像目录！请检查是否具有磁盘操作权限。"},
    {StartMessage::HelpMissing,        ui::Icon::Exclamation, u"提示", u"未找到Sketra的说明文件！"},
    {StartMessage::LibraryUnavailable, ui::Icon::Critical,    u"错误", u"无法注册或创建工具库Brantel的对象，Sketra不能启动。请重新安装Sketra。"},
    {StartMessage::NoProgramFolder,    ui::Icon::Critical,    u"错误", u"找不到Sketra的程序文件夹（程序文件已被删除或移走），Sketra不能启动。请重新安装Sketra。"},
};
// clang-format on

} // namespace

ui::Prompt startPrompt(StartMessage message)
{
    // Rows are matched by their message value, not by position, so their order need not follow the
    // enum.
    for (const Row &r : Rows)
        if (r.message == message)
            return {r.icon, QString::fromUtf16(r.title), QString::fromUtf16(r.text), ui::Buttons::Ok, 0};
    // A message without a row yields a default-constructed prompt.
    return {};
}

ui::Prompt errorPrompt(const QString &description)
{
    return {ui::Icon::Critical, QStringLiteral("错误"), description, ui::Buttons::Ok, 0};
}

} // namespace sketra
