// SPDX-License-Identifier: MIT
// CommonDialog: the standard dialogs answered through the dialog seam, the
// folders they remember, the extension a save adds and the error texts.

#include "utility/core/commondialog.h"

#include "platform/com/server.h"
#include "platform/filenames/filenames.h"
#include "platform/ui/scripted.h"
#include "rawnames.h"
#include "testenv.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using brantel::CommonDialog;
using brantel::CommonDialogSeams;
using brantel::OFNFlags;
using com::OleColor;
using com::Variant;
using sketra::test::TestDir;

const QString kApp = QStringLiteral("Torvane软件");
const QString kSection = QStringLiteral("BrantelLib");

QString filterText(std::initializer_list<QString> items)
{
    QString text;
    for (const QString &item : items)
        text += item + QChar(0);
    return text;
}

class CommonDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A settings store of this test's own.
        store = settings::Store(dir.path("registry"));
        dialog = com::ComPtr<CommonDialog>(new CommonDialog({dialogs, prompter, properties, store}));
    }

    QString setting(const char *key) const { return store.get(kApp, kSection, QString::fromLatin1(key)); }
    ui::FileAnswer chose(const QStringList &files, int filter = 0) { return {files, filter}; }

    // A call as a caller makes it: through the dispatch interface, by name.
    Variant call(const QString &member, std::vector<Variant> &args)
    {
        return com::invokeRef(dialog.get(), member, com::Method, args);
    }

    TestDir dir;
    settings::Store store;
    std::shared_ptr<ui::ScriptedDialogs> dialogs = std::make_shared<ui::ScriptedDialogs>();
    std::shared_ptr<ui::ScriptedPrompter> prompter = std::make_shared<ui::ScriptedPrompter>();
    std::shared_ptr<ui::RecordingItemProperties> properties = std::make_shared<ui::RecordingItemProperties>();
    com::ComPtr<CommonDialog> dialog;
};

TEST_F(CommonDialogTest, OpenStartsInTheLibrarysFolderThenWhereTheUserChose)
{
    const QString a = dir.write("dwg/a.dwg"), b = dir.write("dwg/b.dwg"), c = dir.write("dwg/c.dwg");
    dialogs->files = {chose({a}), chose({a, b, c}), {}, {}};

    auto one = dialog->OpenFile(0, "", "", "选择程序", false);
    EXPECT_EQ(com::texts(one.get()), QStringList({a}));
    ASSERT_EQ(dialogs->requests.size(), 1);
    EXPECT_EQ(dialogs->requests[0].folder, com::server::moduleFolder() + "/");
    EXPECT_EQ(dialogs->requests[0].title, "选择程序");
    EXPECT_FALSE(dialogs->requests[0].multiple);
    EXPECT_EQ(setting("ShowOpen.InitialDir"), dir.path("dwg/"));

    auto three = dialog->OpenFile(0, "", "", "", true);
    EXPECT_EQ(com::texts(three.get()), QStringList({a, b, c}));
    EXPECT_EQ(dialogs->requests[1].folder, dir.path("dwg/"));
    EXPECT_TRUE(dialogs->requests[1].multiple);

    // A given start folder wins; a cancel gives an empty collection and
    // leaves the remembered folder alone.
    auto none = dialog->OpenFile(0, "", dir.path("other/"), "", false);
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(dialogs->requests[2].folder, dir.path("other/"));
    EXPECT_EQ(setting("ShowOpen.InitialDir"), dir.path("dwg/"));
    EXPECT_EQ(dialog->LastError(), "");
}

TEST_F(CommonDialogTest, FiltersBecomeTheDialogsForm)
{
    std::vector<Variant> args{qint32(0)};
    call("OpenFile", args); // every optional argument left out
    args = {qint32(0), filterText({"图形文件(*.dwg)", "*.dwg", "图片(*.jpg)", "*.jpg; *.jpeg", "所有文件(*.*)", "*.*"})};
    call("OpenFile", args);
    ASSERT_EQ(dialogs->requests.size(), 2);

    const QList<ui::FileFilter> all = dialogs->requests[0].filters;
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].description, "所有文件(*.*)");
    EXPECT_EQ(all[0].patterns, QStringList({"*"})); // every name, with a dot or without

    const QList<ui::FileFilter> three = dialogs->requests[1].filters;
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0].patterns, QStringList({"*.dwg"}));
    EXPECT_EQ(three[1].patterns, QStringList({"*.jpg", "*.jpeg"}));
    EXPECT_EQ(ui::nameFilter(three[1]), "图片(*.jpg) (*.jpg *.jpeg)");
    EXPECT_EQ(three[2].patterns, QStringList({"*"}));
    for (const ui::FileFilter &f : three)
        EXPECT_FALSE(f.programs);

    // Programs are the files the user may run: they have no extension here.
    args = {qint32(0), filterText({"所有程序", "*.exe", "程序", "*.EXE;*.sh"})};
    call("OpenFile", args);
    const QList<ui::FileFilter> programs = dialogs->requests[2].filters;
    ASSERT_EQ(programs.size(), 2);
    EXPECT_TRUE(programs[0].programs);
    EXPECT_EQ(programs[0].patterns, QStringList({"*"}));
    EXPECT_EQ(ui::nameFilter(programs[0]), "所有程序 (*)");
    EXPECT_TRUE(programs[1].programs);
    EXPECT_EQ(programs[1].patterns, QStringList({"*", "*.sh"}));
}

TEST_F(CommonDialogTest, SaveAddsTheChosenFiltersExtension)
{
    const QString types = filterText({"图形(*.dwg)", "*.dwg", "图片", "*.jpg;*.jpeg", "所有文件(*.*)", "*.*", "无", "*"});
    struct Case {
        QString typed;
        int filter;
        QString saved;
    };
    const Case cases[] = {
        {"plan.", 0, "plan.dwg"},        // its dot at the end removed
        {"plan", 0, "plan.dwg"},
        {"plan.DWG", 0, "plan.DWG"},     // the same without regard to case
        {"plan.dwg.bak", 0, "plan.dwg.bak.dwg"},
        {"photo.png", 1, "photo.png.jpeg"}, // added: the text after the pattern's last dot
        {"photo.jpeg", 1, "photo.jpeg"},
        {"any.thing", 2, "any.thing"},   // "*.*" adds nothing
        {"any.thing", 3, "any.thing"},   // nor does a pattern without an extension
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " / " + std::to_string(c.filter));
        dialogs->files = {chose({dir.path(c.typed)}, c.filter)};
        QString fileType = types, initialDir, title, name;
        qint32 style = 0;
        EXPECT_EQ(dialog->SaveFile(0, fileType, initialDir, title, style, name), dir.path(c.saved));
    }
    EXPECT_EQ(setting("ShowSave.InitialDir"), dir.path());
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(CommonDialogTest, SaveLeavesItsByReferenceArgumentsAsTheyWere)
{
    dialogs->files = {chose({dir.path("plan")})};
    const QString types = filterText({"图形(*.dwg)", "*.dwg"});
    std::vector<Variant> args{qint32(0), types, dir.path(), QStringLiteral("另存图形"), qint32(2), QStringLiteral("总图")};
    const std::vector<Variant> before = args;
    EXPECT_EQ(call("SaveFile", args).toText(), dir.path("plan.dwg"));
    EXPECT_EQ(args, before);

    const ui::FileRequest &r = dialogs->requests.at(0);
    EXPECT_EQ(r.folder, dir.path());
    EXPECT_EQ(r.title, "另存图形");
    EXPECT_EQ(r.fileName, "总图");
    EXPECT_TRUE(r.confirmOverwrite);

    // The default style asks before replacing; a style without the flag does not.
    args = {qint32(0)};
    call("SaveFile", args);
    EXPECT_TRUE(dialogs->requests.at(1).confirmOverwrite);
    EXPECT_EQ(dialogs->requests.at(1).folder, dir.path()); // remembered from the first save
    args = {qint32(0), types, "", "", qint32(OFNFlags::OFN_FileMustExist), ""};
    call("SaveFile", args);
    EXPECT_FALSE(dialogs->requests.at(2).confirmOverwrite);
    EXPECT_TRUE(dialogs->requests.at(2).mustExist);
}

// The dialog asked about "plan" only; "plan.dwg", which the extension makes
// of it, would replace a file nobody was asked about.
TEST_F(CommonDialogTest, SaveAsksBeforeANameWithItsExtensionReplacesAFile)
{
    const QString existing = dir.write("plan.dwg", "keep");
    const QString types = filterText({"图形(*.dwg)", "*.dwg"});
    QString fileType = types, initialDir, title = "保存", name;
    qint32 style = qint32(OFNFlags::OFN_OverWritePrompt);

    // No: the dialog comes back with the full name; the user then cancels.
    dialogs->files = {chose({dir.path("plan")}), {}};
    prompter->answers = {ui::Answer::No};
    EXPECT_EQ(dialog->SaveFile(0, fileType, initialDir, title, style, name), "");
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].title, "保存");
    EXPECT_EQ(prompter->prompts[0].text, existing + " 已存在。\n要替换它吗？");
    EXPECT_EQ(prompter->prompts[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui::defaultAnswer(prompter->prompts[0]), ui::Answer::No);
    ASSERT_EQ(dialogs->requests.size(), 2);
    EXPECT_EQ(dialogs->requests[1].fileName, "plan.dwg");
    EXPECT_EQ(dialogs->requests[1].folder, dir.path());

    // Yes: that name.
    dialogs->files = {chose({dir.path("plan")})};
    prompter->answers = {ui::Answer::Yes};
    EXPECT_EQ(dialog->SaveFile(0, fileType, initialDir, title, style, name), existing);

    // A name the user typed whole was the dialog's own question; a style
    // without the flag asks nothing.
    dialogs->files = {chose({existing}), chose({dir.path("plan")})};
    EXPECT_EQ(dialog->SaveFile(0, fileType, initialDir, title, style, name), existing);
    style = 0;
    EXPECT_EQ(dialog->SaveFile(0, fileType, initialDir, title, style, name), existing);
    EXPECT_EQ(prompter->prompts.size(), 2);
}

// The question names the file as the user reads it, and the answer is the
// file itself, bytes kept.
TEST_F(CommonDialogTest, TheQuestionAboutAGbkFileReadsAsItsName)
{
    const QByteArray folder = filenames::encodeName(dir.path()) + sketra::test::kGbkTest;
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    sketra::test::writeBytes(folder + "/plan.dwg", "keep");
    const QString typed = filenames::toText(folder + "/plan");
    QString fileType = filterText({"图形(*.dwg)", "*.dwg"}), initialDir, title, name;
    qint32 style = qint32(OFNFlags::OFN_OverWritePrompt);
    dialogs->files = {chose({typed})};
    prompter->answers = {ui::Answer::Yes};
    const QString saved = dialog->SaveFile(0, fileType, initialDir, title, style, name);
    EXPECT_EQ(filenames::encodeName(saved), folder + "/plan.dwg");
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, dir.path("测试/plan.dwg 已存在。\n要替换它吗？"));
}

TEST_F(CommonDialogTest, SaveWithADefaultNameTooLongForItsBufferFailsTheCall)
{
    QString fileType, initialDir, title, name(128, QChar(u'图')); // 256 ANSI bytes
    qint32 style = 0;
    try {
        dialog->SaveFile(0, fileType, initialDir, title, style, name);
        ADD_FAILURE() << "no error";
    } catch (const com::Error &e) {
        EXPECT_EQ(e.number, 5);
        EXPECT_EQ(e.source, "BrantelLib");
    }
    EXPECT_TRUE(dialogs->requests.isEmpty());
    name.chop(1); // 254 bytes fit
    dialog->SaveFile(0, fileType, initialDir, title, style, name);
    EXPECT_EQ(dialogs->requests.size(), 1);
}

TEST_F(CommonDialogTest, ColourConfirmedOrTheDefault)
{
    dialogs->colors = {QColor(1, 2, 3), QColor(Qt::black)};
    EXPECT_EQ(dialog->ChooseColor(0, OleColor{0x123456}), OleColor{0x030201});
    EXPECT_EQ(dialog->ChooseColor(0, OleColor{0x123456}), OleColor{0}); // black is a choice too
    EXPECT_EQ(dialog->ChooseColor(0, OleColor{0x123456}), OleColor{0x123456}); // cancelled
    // The dialog always starts at black, not at the default.
    EXPECT_EQ(dialogs->colorStarts, QList<QColor>({Qt::black, Qt::black, Qt::black}));
}

TEST_F(CommonDialogTest, BrowseStartsAtTheDesktopThenAtTheLastChoice)
{
    dialogs->folders = {"/srv/图纸", "/"};
    std::vector<Variant> args{qint32(0)};
    EXPECT_EQ(call("BrowseForFolder", args).toText(), "/srv/图纸");
    ASSERT_EQ(dialogs->requests.size(), 1);
    EXPECT_EQ(dialogs->requests[0].title, "请选择一个目录位置");
    EXPECT_EQ(dialogs->requests[0].folder, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(setting("BrowseForFolder.DefaultPath"), "/srv/图纸");

    QString title = "目标文件夹";
    EXPECT_EQ(dialog->BrowseForFolder(0, title), "/"); // the root keeps its separator
    EXPECT_EQ(dialogs->requests[1].folder, "/srv/图纸");
    EXPECT_EQ(dialogs->requests[1].title, "目标文件夹");

    // Cancelled: empty, and the last choice stays.
    EXPECT_EQ(dialog->BrowseForFolder(0, title), "");
    EXPECT_EQ(setting("BrowseForFolder.DefaultPath"), "/");
}

TEST_F(CommonDialogTest, LastErrorSaysWhyTheLastDialogFailed)
{
    struct Case {
        int code;
        QString text;
    };
    const Case cases[] = {
        {0, ""},
        {0x2000, ""},
        {-1, "通用对话框不能被创建。"},
        {0x3002, "文件名无效。"},
        // Qt's dialogs have no buffer to overflow: only a seam reports this one.
        {0x3003, "由 OPENFILENAME 结构的 lpstrFile 成员指向的缓冲区对由用户指定的文件名来说太小。"},
        {0x000A, "The common dialog box function was unable to lock the memory associated with a handle."},
        {0x7777, "未知错误..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        dialogs->failWith = c.code;
        dialogs->files = {chose({dir.path("x")})};
        EXPECT_EQ(dialog->OpenFile(0, "", "", "", false)->Count(), c.code == 0 ? 1 : 0);
        EXPECT_EQ(dialog->LastError(), c.text);
    }
    dialogs->failWith = 0x100C;
    QString title;
    dialog->BrowseForFolder(0, title);
    const QStringList parts = dialog->LastError().split("\r\n\r\n");
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(parts[0].startsWith("利用在 DEVNAMES 结构中"));
    EXPECT_TRUE(parts[2].endsWith("并且要再一次调用PrintDlg函数。"));
}

TEST_F(CommonDialogTest, PropertiesGoToTheFileManager)
{
    const QString drawing = dir.write("图 1.dwg");
    dialog->FileProperties(drawing);
    properties->result = false; // nobody answers: nothing, and no error
    dialog->FileProperties(dir.path("missing.dwg"));
    EXPECT_EQ(properties->shown, QStringList({drawing, dir.path("missing.dwg")}));
}

} // namespace
