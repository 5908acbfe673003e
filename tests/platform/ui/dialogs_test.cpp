// SPDX-License-Identifier: MIT
// The standard dialogs behind the seam, answered as a user would: what the
// request's flags make of Qt's dialog.

#include "platform/ui/dialogs.h"

#include "platform/filenames/filenames.h"
#include "platform/filenames/shownname.h"
#include "rawnames.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using sketra::test::TestDir;

// Does `act` to the next modal window of type T once it is up.
template <class T>
void inNext(const std::function<void(T *)> &act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(window);
    });
    poll->start(10);
}

// Types `name` into the next file dialog and presses its button.
void typeInNextDialog(const QString &name)
{
    inNext<QFileDialog>([name](QFileDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        QMetaObject::invokeMethod(dialog, "accept"); // what the Open or Save button does
    });
}

// Answers Qt's own question with `button`; on No the user then cancels.
void answerNextQuestion(QMessageBox::StandardButton button, QString *text)
{
    inNext<QMessageBox>([button, text](QMessageBox *box) {
        *text = box->text();
        box->button(button)->click();
        if (button != QMessageBox::Yes)
            inNext<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    });
}

// A dialog that nobody answers fails the test instead of hanging it.
class Watchdog {
public:
    Watchdog()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog stayed open: " << w->metaObject()->className();
                w->close();
            }
        });
        m_timer.start(20000);
    }

private:
    QTimer m_timer;
};

TEST(StandardDialogs, OpenAndSaveAsTheRequestSays)
{
    Watchdog watchdog;
    TestDir dir;
    const QString plan = dir.write("plan.dwg", "x");
    ui::StandardDialogs dialogs;

    typeInNextDialog("plan.dwg");
    EXPECT_EQ(dialogs.openFiles({.folder = dir.path()}).files, QStringList({plan}));
    EXPECT_EQ(dialogs.lastError(), ui::dialogerror::None);

    // Over an existing file: Qt asks when the request says so.
    QString question;
    typeInNextDialog("plan.dwg");
    answerNextQuestion(QMessageBox::No, &question);
    EXPECT_TRUE(dialogs.saveFile({.folder = dir.path()}).files.isEmpty());
    EXPECT_FALSE(question.isEmpty());
    question.clear();
    typeInNextDialog("plan.dwg");
    EXPECT_EQ(dialogs.saveFile({.folder = dir.path(), .confirmOverwrite = false}).files, QStringList({plan}));

    // A save that must name an existing file refuses a new one.
    typeInNextDialog("new.dwg");
    answerNextQuestion(QMessageBox::Ok, &question);
    EXPECT_TRUE(dialogs.saveFile({.folder = dir.path(), .mustExist = true}).files.isEmpty());
    EXPECT_FALSE(question.isEmpty());
    EXPECT_EQ(dialogs.lastError(), ui::dialogerror::None); // a cancel is no error
}

// The names the file dialog lists in its folder, once it has read them.
QStringList listed(QFileDialog *dialog, int expected)
{
    auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    if (!view)
        return {};
    QStringList names;
    QDeadlineTimer deadline(10000);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
    } while (names.size() != expected && !deadline.hasExpired());
    names.sort();
    return names;
}

TEST(StandardDialogs, AFilterOfProgramsListsWhatMayRun)
{
    Watchdog watchdog;
    TestDir dir;
    const QString run = dir.write("run", "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(run, QFile::permissions(run) | QFile::ExeOwner | QFile::ExeUser));
    dir.write("text", "words");
    dir.mkdir("sub");
    ui::StandardDialogs dialogs;
    const QList<ui::FileFilter> filters{{"所有程序", {"*"}, true}, {"所有文件", {"*"}}};
    QStringList programs;
    QStringList all;
    inNext<QFileDialog>([&](QFileDialog *dialog) {
        programs = listed(dialog, 2);
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        emit dialog->filterSelected(dialog->nameFilters().at(1));
        all = listed(dialog, 3);
        dialog->reject();
    });
    EXPECT_TRUE(dialogs.openFiles({.folder = dir.path(), .filters = filters}).files.isEmpty());
    EXPECT_EQ(programs, QStringList({"run", "sub"}));
    EXPECT_EQ(all, QStringList({"run", "sub", "text"}));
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
    inNext<QDialog>([&](QDialog *dialog) {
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
