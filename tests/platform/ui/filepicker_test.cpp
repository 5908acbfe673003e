// SPDX-License-Identifier: MIT
// The open and save dialog over the names' bytes, used as a user would:
// where it starts, what it lists under each type, the names it answers for
// a file picked or a name typed, several files, and the questions before a
// file is replaced or when a name is not there.

#include "platform/ui/filepicker.h"

#include "platform/ui/folderpicker.h"

#include "platform/controls/folderfilesmodel.h"
#include "platform/controls/folderview.h"
#include "platform/filenames/filenames.h"
#include "platform/ui/scripted.h"
#include "rawnames.h"
#include "testenv.h"

#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using sketra::test::decoyOf;
using sketra::test::kGbkChina;
using sketra::test::kGbkHvac;
using sketra::test::kGbkTest;
using sketra::test::TestDir;
using sketra::test::writeBytes;
using ui::FilePicker;
using Mode = ui::FilePicker::Mode;

// 总图 in GBK.
const QByteArray kGbkPlan("\xD7\xDC\xCD\xBC");

QStringList listed(const FilePicker &picker)
{
    QStringList out;
    for (int row = 0; row < picker.files()->rowCount(); ++row)
        out << picker.files()->index(row).data().toString();
    return out;
}

QList<QByteArray> bytesOf(const QStringList &paths)
{
    QList<QByteArray> out;
    for (const QString &p : paths)
        out << filenames::encodeName(p);
    return out;
}

// Picks rows of the list as a click (and Ctrl+clicks) would.
void pick(FilePicker &picker, std::initializer_list<int> rows)
{
    QItemSelectionModel *selection = picker.fileList()->selectionModel();
    selection->clearSelection();
    for (const int row : rows)
        selection->select(picker.files()->index(row), QItemSelectionModel::Select);
}

bool accepted(const FilePicker &picker)
{
    return picker.result() == QDialog::Accepted;
}

// A GBK folder 测试 beside its U+FFFD decoy, each with drawings of its own:
// three named in UTF-8, three in GBK in the GBK folder.
class GbkFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = filenames::encodeName(dir.path());
        folder = parent + kGbkTest;
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        ASSERT_EQ(::mkdir(decoyOf(folder).constData(), 0755), 0);
        for (const QByteArray &name : {QByteArray("a.dwg"), QByteArray("给排水.dwg"), QByteArray("总图.dwg"),
                                       kGbkTest + ".dwg", kGbkHvac + ".dwg", kGbkPlan + ".dwg"})
            writeBytes(folder + '/' + name, "x");
        writeBytes(folder + "/notes.txt", "x");
        writeBytes(decoyOf(folder) + "/decoy.dwg", "x");
    }
    QString text(const QByteArray &bytes) const { return filenames::toText(bytes); }
    ui::FileRequest drawings() const
    {
        return {.folder = text(folder), .filters = {{"图形文件(*.dwg)", {"*.dwg"}}, {"所有文件(*.*)", {"*"}}}};
    }

    TestDir dir;
    QByteArray parent;
    QByteArray folder;
    ui::ScriptedPrompter prompter;
};

TEST_F(GbkFolder, ItListsTheFolderItWasAskedForAsTheUserReadsIt)
{
    ui::FileRequest request = drawings();
    request.confirmOverwrite = false;
    for (const Mode mode : {Mode::Open, Mode::Save}) {
        FilePicker picker(mode, request, prompter);
        picker.show();
        EXPECT_EQ(filenames::encodeName(picker.folder()), folder);
        EXPECT_EQ(filenames::encodeName(picker.folderView()->selectedFolder().path()), folder);
        EXPECT_EQ(listed(picker),
                  QStringList({"a.dwg", "测试.dwg", "暖通.dwg", "总图.dwg", "总图.dwg", "给排水.dwg"}));
        // The GBK file is answered as itself.
        pick(picker, {1});
        EXPECT_EQ(picker.nameBox()->text(), "测试.dwg");
        picker.accept();
        ASSERT_TRUE(accepted(picker));
        EXPECT_EQ(bytesOf(picker.answer().files), QList<QByteArray>({folder + '/' + kGbkTest + ".dwg"}));
    }
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

// A link is answered by its own name, picked or typed, never by the name
// of what it points to (the utility library's dialogs promise as much).
TEST_F(GbkFolder, ALinkIsAnsweredByItsOwnName)
{
    const QByteArray link = folder + "/link.dwg";
    ASSERT_EQ(::symlink((kGbkTest + ".dwg").constData(), link.constData()), 0);
    for (const Mode mode : {Mode::Open, Mode::Save}) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(int(mode) * 2 + typed);
            ui::FileRequest request = drawings();
            request.confirmOverwrite = false;
            FilePicker picker(mode, request, prompter);
            picker.show();
            if (typed)
                picker.nameBox()->setText("link.dwg");
            else
                pick(picker, {int(listed(picker).indexOf("link.dwg"))});
            picker.accept();
            ASSERT_TRUE(accepted(picker));
            EXPECT_EQ(bytesOf(picker.answer().files), QList<QByteArray>({link}));
        }
    }
}

// What the user types is the name they mean: the file the list shows so, or
// a new name written as UTF-8.
TEST_F(GbkFolder, ATypedNameIsTheFileItReadsAsOrANewName)
{
    ASSERT_EQ(::mkdir((folder + "/sub").constData(), 0755), 0);
    struct Case {
        QString typed;
        QByteArray answered;
    };
    const Case cases[] = {
        {"暖通.dwg", folder + '/' + kGbkHvac + ".dwg"},   // only the GBK file reads so
        {" 测试.dwg ", folder + '/' + kGbkTest + ".dwg"}, // blanks around are no part of it
        {"总图.dwg", folder + "/总图.dwg"},               // the file named as typed wins
        {"新图.dwg", folder + "/新图.dwg"},               // a new name, in UTF-8
        {"sub/新图.dwg", folder + "/sub/新图.dwg"},
        {"\"新图.dwg\"", folder + "/新图.dwg"},
        {dir.path("新图.dwg"), parent + "新图.dwg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ui::FileRequest request = drawings();
        request.confirmOverwrite = false;
        FilePicker picker(Mode::Save, request, prompter);
        picker.show();
        picker.nameBox()->setText(c.typed);
        picker.accept();
        ASSERT_TRUE(accepted(picker));
        EXPECT_EQ(bytesOf(picker.answer().files), QList<QByteArray>({c.answered}));
    }
}

TEST_F(GbkFolder, ATypedFolderIsOpenedInsteadOfAnswered)
{
    const QByteArray china = folder + '/' + kGbkChina;
    ASSERT_EQ(::mkdir(china.constData(), 0755), 0);
    writeBytes(china + "/map.dwg", "x");
    FilePicker picker(Mode::Open, drawings(), prompter);
    picker.show();
    picker.nameBox()->setText(text(china));
    picker.accept();
    EXPECT_FALSE(accepted(picker));
    EXPECT_EQ(filenames::encodeName(picker.folder()), china);
    EXPECT_EQ(listed(picker), QStringList({"map.dwg"}));
    EXPECT_EQ(picker.nameBox()->text(), "");
    picker.nameBox()->setText("..");
    picker.accept();
    EXPECT_EQ(filenames::encodeName(picker.folder()), folder);
    // Typed as the tree shows it.
    picker.nameBox()->setText("中国");
    picker.accept();
    EXPECT_FALSE(accepted(picker));
    EXPECT_EQ(filenames::encodeName(picker.folder()), china);
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

TEST_F(GbkFolder, ReplacingAFileIsAskedAboutByTheNameTheUserReads)
{
    ui::FileRequest request = drawings();
    request.title = "文件另存为";
    FilePicker picker(Mode::Save, request, prompter);
    picker.show();
    pick(picker, {1});
    prompter.answers = {ui::Answer::No};
    picker.accept();
    EXPECT_FALSE(accepted(picker));
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "文件另存为");
    EXPECT_EQ(prompter.prompts[0].text, "测试.dwg 已存在。\n要替换它吗？");
    EXPECT_EQ(prompter.prompts[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui::defaultAnswer(prompter.prompts[0]), ui::Answer::No);

    prompter.answers = {ui::Answer::Yes};
    picker.accept();
    ASSERT_TRUE(accepted(picker));
    EXPECT_EQ(bytesOf(picker.answer().files), QList<QByteArray>({folder + '/' + kGbkTest + ".dwg"}));

    // A new name, or a request that does not ask: no question.
    prompter.prompts.clear();
    for (const auto &[typed, confirm] : {std::pair{"新图.dwg", true}, std::pair{"a.dwg", false}}) {
        request.confirmOverwrite = confirm;
        FilePicker other(Mode::Save, request, prompter);
        other.show();
        other.nameBox()->setText(typed);
        other.accept();
        EXPECT_TRUE(accepted(other)) << typed;
    }
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

// A name that is not there is said, and the dialog stays.
TEST_F(GbkFolder, ANameThatCannotBeAnsweredIsSaid)
{
    struct Case {
        const char *what;
        Mode mode;
        bool mustExist;
        QString typed;
        QString says;
    };
    const Case cases[] = {
        {"open, no such file", Mode::Open, false, "无.dwg", "无.dwg\n找不到文件。"},
        {"save, no such folder", Mode::Save, false, "无/图.dwg", "无/图.dwg\n路径不存在。"},
        {"save, a file that must exist", Mode::Save, true, "无.dwg", "无.dwg\n找不到文件。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompter.prompts.clear();
        ui::FileRequest request = drawings();
        request.mustExist = c.mustExist;
        FilePicker picker(c.mode, request, prompter);
        picker.show();
        picker.nameBox()->setText(c.typed);
        picker.accept();
        EXPECT_FALSE(accepted(picker));
        EXPECT_TRUE(picker.isVisible());
        ASSERT_EQ(prompter.prompts.size(), 1);
        EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Exclamation);
        // The name as the user reads it, with its folder.
        EXPECT_TRUE(prompter.prompts[0].text.contains("测试/" + c.says)) << prompter.prompts[0].text.toStdString();
    }
}

// Enter on a file of the list, or a double-click on it, chooses it once:
// a file that would be replaced is asked about once, and a No leaves the
// dialog as it was, without asking again.
TEST_F(GbkFolder, EnterOrADoubleClickOnAFileAsksOnce)
{
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "double-click");
        prompter.prompts.clear();
        FilePicker picker(Mode::Save, drawings(), prompter);
        picker.show();
        QListView *list = picker.fileList();
        const QModelIndex file = picker.files()->index(1);
        list->setCurrentIndex(file);
        list->setFocus();
        const auto choose = [&] {
            if (enter) {
                QTest::keyClick(list, Qt::Key_Return);
            } else {
                const QPoint at = list->visualRect(file).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            }
        };
        prompter.answers = {ui::Answer::No};
        choose();
        EXPECT_FALSE(accepted(picker));
        EXPECT_TRUE(picker.isVisible());
        ASSERT_EQ(prompter.prompts.size(), 1);
        EXPECT_EQ(prompter.prompts[0].text, "测试.dwg 已存在。\n要替换它吗？");
        prompter.answers = {ui::Answer::Yes};
        choose();
        ASSERT_TRUE(accepted(picker));
        EXPECT_EQ(prompter.prompts.size(), 2);
        EXPECT_EQ(bytesOf(picker.answer().files), QList<QByteArray>({folder + '/' + kGbkTest + ".dwg"}));
    }
}

TEST_F(GbkFolder, TheTypeListFiltersTheFilesAndIsAnswered)
{
    writeBytes(folder + "/run", "#!/bin/sh\n", 0755);
    ui::FileRequest request = drawings();
    request.filters.insert(1, {"所有程序", {"*"}, true});
    request.filter = 1;
    FilePicker picker(Mode::Open, request, prompter);
    picker.show();
    QStringList types;
    for (int i = 0; i < picker.typeList()->count(); ++i)
        types << picker.typeList()->itemText(i);
    EXPECT_EQ(types, QStringList({"图形文件(*.dwg)", "所有程序 (*)", "所有文件(*.*) (*)"}));
    EXPECT_EQ(picker.typeList()->currentIndex(), 1);
    EXPECT_EQ(listed(picker), QStringList({"run"}));
    picker.typeList()->setCurrentIndex(2);
    EXPECT_EQ(listed(picker).size(), 8);
    picker.typeList()->setCurrentIndex(0);
    EXPECT_EQ(listed(picker).size(), 6);
    pick(picker, {0});
    picker.accept();
    ASSERT_TRUE(accepted(picker));
    EXPECT_EQ(picker.answer().filter, 0);
}

TEST_F(GbkFolder, SeveralFilesAreAnsweredWhenTheRequestAllowsIt)
{
    ui::FileRequest request = drawings();
    request.multiple = true;
    FilePicker picker(Mode::Open, request, prompter);
    picker.show();
    EXPECT_EQ(picker.fileList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    pick(picker, {2, 1});
    EXPECT_EQ(picker.nameBox()->text(), "\"测试.dwg\" \"暖通.dwg\"");
    picker.accept();
    ASSERT_TRUE(accepted(picker));
    EXPECT_EQ(bytesOf(picker.answer().files),
              QList<QByteArray>({folder + '/' + kGbkTest + ".dwg", folder + '/' + kGbkHvac + ".dwg"}));

    // Typed, in the order written.
    FilePicker typed(Mode::Open, request, prompter);
    typed.show();
    typed.nameBox()->setText("\"a.dwg\" \"暖通.dwg\"");
    typed.accept();
    ASSERT_TRUE(accepted(typed));
    EXPECT_EQ(bytesOf(typed.answer().files),
              QList<QByteArray>({folder + "/a.dwg", folder + '/' + kGbkHvac + ".dwg"}));

    // One file asked for: one can be picked.
    FilePicker one(Mode::Open, drawings(), prompter);
    EXPECT_EQ(one.fileList()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

// It starts in the folder asked for, the folder of a proposed full name, or
// the nearest folder above that exists; its words are Chinese.
TEST(FilePicker, ItStartsWhereItCanAndSpeaksChinese)
{
    TestDir dir;
    const QString existing = dir.mkdir("图纸/总图");
    ui::ScriptedPrompter prompter;
    struct Case {
        Mode mode;
        ui::FileRequest request;
        QString starts;
        QString title;
        QString name;
    };
    const Case cases[] = {
        {Mode::Open, {.folder = existing}, QDir::cleanPath(existing), "打开", ""},
        {Mode::Open, {.title = "指定外部打开程序", .folder = dir.path("图纸/无/更深/")}, dir.path("图纸"),
         "指定外部打开程序", ""},
        {Mode::Save, {.folder = dir.path("missing"), .fileName = existing + "plan.dwg"}, QDir::cleanPath(existing),
         "另存为", "plan.dwg"},
        {Mode::Save, {.fileName = "总图.dwg"}, QDir::homePath(), "另存为", "总图.dwg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.starts.toStdString());
        FilePicker picker(c.mode, c.request, prompter);
        EXPECT_EQ(picker.folder(), c.starts);
        EXPECT_EQ(picker.windowTitle(), c.title);
        EXPECT_EQ(picker.nameBox()->text(), c.name);
        EXPECT_EQ(picker.acceptButton()->text(), c.mode == Mode::Open ? "打开(&O)" : "保存(&S)");
        EXPECT_EQ(picker.cancelButton()->text(), "取消");
        // No type given: every file.
        ASSERT_EQ(picker.typeList()->count(), 1);
        EXPECT_EQ(picker.typeList()->itemText(0), "所有文件(*.*) (*)");
    }
}

// With no folder of the request there, the dialogs start at home: a home
// named in GBK is that folder, as the tree shows it, never its U+FFFD
// spelling (no folder at all).
TEST(FolderPicker, WithNothingToStartInItStartsAtAHomeNamedInGbk)
{
    TestDir dir;
    const QByteArray home = filenames::encodeName(dir.path()) + kGbkTest;
    ASSERT_EQ(::mkdir(home.constData(), 0755), 0);
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", home);
    EXPECT_EQ(filenames::encodeName(ui::existingFolder(QString())), home);
    EXPECT_EQ(filenames::encodeName(ui::existingFolder("relative/folder")), home);
    {
        ui::FolderPicker picker("选择", dir.path("missing/folder"));
        EXPECT_EQ(filenames::encodeName(picker.folderView()->rootFolder()), home);
    }
    qputenv("HOME", saved);
}

} // namespace
