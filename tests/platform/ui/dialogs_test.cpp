// SPDX-License-Identifier: MIT
// The standard dialogs behind the seam, answered as a user would: what the
// request's flags make of the file dialog, and names in GBK bytes offered and
// answered by the file and folder dialogs.

#include "platform/ui/dialogs.h"

#include "platform/controls/folderfilesmodel.h"
#include "platform/controls/folderview.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/shownname.h"
#include "platform/ui/filepicker.h"
#include "modaldialogs.h"
#include "rawnames.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using sketra::test::inNextModal;
using sketra::test::ModalWatchdog;
using sketra::test::TestDir;

// Types `name` into the next file dialog and presses its button.
void typeInNextDialog(const QString &name)
{
    inNextModal<ui::FilePicker>([name](ui::FilePicker *dialog) {
        dialog->nameBox()->setText(name);
        dialog->acceptButton()->click();
    });
}

// Answers the next question with `button`; on No the user then cancels.
void answerNextQuestion(QMessageBox::StandardButton button, QString *text)
{
    inNextModal<QMessageBox>([button, text](QMessageBox *box) {
        *text = box->text();
        box->button(button)->click();
        if (button != QMessageBox::Yes)
            inNextModal<ui::FilePicker>([](ui::FilePicker *dialog) { dialog->cancelButton()->click(); });
    });
}

TEST(StandardDialogs, OpenAndSaveAsTheRequestSays)
{
    ModalWatchdog watchdog;
    TestDir dir;
    const QString plan = dir.write("plan.dwg", "x");
    ui::StandardDialogs dialogs;

    typeInNextDialog("plan.dwg");
    EXPECT_EQ(dialogs.openFiles({.folder = dir.path()}).files, QStringList({plan}));
    EXPECT_EQ(dialogs.lastError(), ui::dialogerror::None);

    // Over an existing file: the dialog asks when the request says so.
    QString question;
    typeInNextDialog("plan.dwg");
    answerNextQuestion(QMessageBox::No, &question);
    EXPECT_TRUE(dialogs.saveFile({.folder = dir.path()}).files.isEmpty());
    EXPECT_EQ(question, "plan.dwg 已存在。\n要替换它吗？");
    question.clear();
    typeInNextDialog("plan.dwg");
    answerNextQuestion(QMessageBox::Yes, &question);
    EXPECT_EQ(dialogs.saveFile({.folder = dir.path()}).files, QStringList({plan}));
    EXPECT_FALSE(question.isEmpty());
    question.clear();
    typeInNextDialog("plan.dwg");
    EXPECT_EQ(dialogs.saveFile({.folder = dir.path(), .confirmOverwrite = false}).files, QStringList({plan}));
    EXPECT_TRUE(question.isEmpty());

    // A save that must name an existing file refuses a new one.
    typeInNextDialog("new.dwg");
    answerNextQuestion(QMessageBox::Ok, &question);
    EXPECT_TRUE(dialogs.saveFile({.folder = dir.path(), .mustExist = true}).files.isEmpty());
    EXPECT_FALSE(question.isEmpty());
    EXPECT_EQ(dialogs.lastError(), ui::dialogerror::None); // a cancel is no error
}

// The files the dialog lists in its folder.
QStringList listed(const ui::FilePicker *dialog)
{
    QStringList names;
    for (int row = 0; row < dialog->files()->rowCount(); ++row)
        names << dialog->files()->index(row).data().toString();
    return names;
}

TEST(StandardDialogs, AFilterOfProgramsListsWhatMayRun)
{
    ModalWatchdog watchdog;
    TestDir dir;
    const QString run = dir.write("run", "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(run, QFile::permissions(run) | QFile::ExeOwner | QFile::ExeUser));
    dir.write("text", "words");
    dir.mkdir("sub");
    ui::StandardDialogs dialogs;
    const QList<ui::FileFilter> filters{{"所有程序", {"*"}, true}, {"所有文件", {"*"}}};
    QStringList programs;
    QStringList all;
    bool subInTree = false;
    inNextModal<ui::FilePicker>([&](ui::FilePicker *dialog) {
        programs = listed(dialog);
        dialog->typeList()->setCurrentIndex(1);
        all = listed(dialog);
        // The folders to reach programs by are in the tree.
        subInTree = dialog->folderView()->selectPath(dir.path("sub"));
        dialog->reject();
    });
    EXPECT_TRUE(dialogs.openFiles({.folder = dir.path(), .filters = filters}).files.isEmpty());
    EXPECT_EQ(programs, QStringList({"run"}));
    EXPECT_EQ(all, QStringList({"run", "text"}));
    EXPECT_TRUE(subInTree);
}

// A GBK file in a GBK folder, each beside its U+FFFD decoy: the file dialog
// starts in the folder itself, lists the file as the user reads it and
// answers it by its bytes.
TEST(StandardDialogs, AFileNamedInGbkIsListedAndAnsweredByItsBytes)
{
    ModalWatchdog watchdog;
    TestDir dir;
    const QByteArray gbk = filenames::encodeName(dir.path()) + sketra::test::kGbkTest;
    for (const QByteArray &folder : {gbk, sketra::test::decoyOf(gbk)})
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QByteArray file = gbk + '/' + sketra::test::kGbkChina + ".dwg";
    sketra::test::writeBytes(file, "x");
    sketra::test::writeBytes(sketra::test::decoyOf(gbk) + "/decoy.dwg", "x");

    QStringList shown;
    inNextModal<ui::FilePicker>([&](ui::FilePicker *dialog) {
        shown = listed(dialog);
        dialog->fileList()->setCurrentIndex(dialog->files()->index(0));
        dialog->acceptButton()->click();
    });
    ui::StandardDialogs dialogs;
    const QStringList chosen = dialogs.openFiles({.folder = filenames::toText(gbk)}).files;
    EXPECT_EQ(shown, QStringList({"中国.dwg"}));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(filenames::encodeName(chosen[0]), file);
}

// The row of `view` that shows `text` among the subfolders of the folder
// the view shows (its current row or its root), read as the user opens it.
QModelIndex rowShowing(QAbstractItemView *view, const QString &text)
{
    QAbstractItemModel *model = view->model();
    for (const QModelIndex &folder : {view->currentIndex(), view->rootIndex()}) {
        if (model->canFetchMore(folder))
            model->fetchMore(folder);
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const QModelIndex index = model->index(row, 0, folder);
            if (index.data().toString() == text)
                return index;
        }
    }
    return {};
}

// A folder named by GBK bytes beside the folder its U+FFFD spelling names:
// the folder dialog offers it as the user reads it, and answers it as
// itself, never as the decoy.
TEST(StandardDialogs, AFolderNamedInGbkIsOfferedAndAnsweredByItsBytes)
{
    TestDir dir;
    const QByteArray parent = filenames::encodeName(dir.path());
    const QByteArray gbk = parent + sketra::test::kGbkTest;
    ASSERT_EQ(::mkdir(gbk.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(sketra::test::decoyOf(gbk).constData(), 0755), 0);
    const QString shown = filenames::shownText(filenames::toText(sketra::test::kGbkTest));
    ASSERT_EQ(shown, QStringLiteral("测试"));

    bool offered = false;
    inNextModal<QDialog>([&](QDialog *dialog) {
        QDeadlineTimer deadline(5000);
        QModelIndex found;
        QAbstractItemView *in = nullptr;
        while (!found.isValid() && !deadline.hasExpired()) {
            for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>()) {
                if (view->isVisible() && (found = rowShowing(view, shown)).isValid()) {
                    in = view;
                    break;
                }
            }
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        offered = found.isValid();
        if (!offered) {
            dialog->reject();
            return;
        }
        in->setCurrentIndex(found);
        in->selectionModel()->select(found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ui::StandardDialogs dialogs;
    const QString chosen = dialogs.chooseFolder(QStringLiteral("请选择文件夹"), dir.path());
    EXPECT_TRUE(offered);
    EXPECT_EQ(filenames::encodeName(chosen), gbk);
}

} // namespace
