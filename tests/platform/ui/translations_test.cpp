// SPDX-License-Identifier: MIT
// Qt's own dialogs and Qt's button texts in Chinese under a Chinese locale,
// in English under any other, and the prompter's own Chinese captions.

#include "platform/ui/dialogs.h"
#include "platform/ui/filepicker.h"
#include "platform/ui/folderpicker.h"
#include "platform/ui/translations.h"
#include "testenv.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The captions of the next modal dialog of type T, which is then closed.
template <class T>
void captionsOfNext(QStringList *captions)
{
    // Armed before the dialog opens: a modal dialog blocks its caller in a nested event loop, and
    // that loop is what delivers these timeouts.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, captions] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // This runs inside the timer's own signal, so the timer is stopped and left to
        // deleteLater; deleting it here would destroy the sender and the running lambda.
        poll->stop();
        poll->deleteLater();
        for (const QPushButton *b : dialog->template findChildren<QPushButton *>())
            *captions << b->text();
        // Closing the dialog ends its event loop and lets the blocked caller go on, so the
        // captions are read before this.
        dialog->reject();
    });
    poll->start(10);
}

bool chinese(const QStringList &captions)
{
    // One character from U+4E00 to U+9FFF in any caption is enough: {"Help", "取消"} gives true,
    // {"&Cancel"} gives false, and so does an empty list.
    for (const QString &c : captions)
        for (QChar ch : c)
            if (ch.unicode() >= 0x4e00 && ch.unicode() <= 0x9fff)
                return true;
    return false;
}

TEST(QtTranslations, QtsDialogsSpeakChineseOnlyUnderAChineseLocale)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
        GTEST_SKIP() << "Qt's translations are not installed (scripts/setup)";
    ui::StandardDialogs dialogs;

    // The English round comes first, so that no translator installed for the Chinese round below
    // can reach its captions.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStringList english;
    captionsOfNext<QColorDialog>(&english);
    dialogs.chooseColor(Qt::red);
    // An empty list would pass the next check unnoticed, since no caption means no Chinese one.
    ASSERT_FALSE(english.isEmpty());
    EXPECT_FALSE(chinese(english)) << english.join(' ').toStdString();
    EXPECT_FALSE(ui::installQtTranslations());

    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QStringList file, colour;
    captionsOfNext<ui::FilePicker>(&file);
    dialogs.openFiles({});
    // Each poll serves one dialog and then deletes itself, so the second dialog needs its own.
    captionsOfNext<QColorDialog>(&colour);
    dialogs.chooseColor(Qt::red);
    EXPECT_TRUE(chinese(file)) << file.join(' ').toStdString();
    EXPECT_TRUE(chinese(colour)) << colour.join(' ').toStdString();
    EXPECT_TRUE(ui::installQtTranslations());
}

// The folder dialog (a folder tree over the names' bytes) starts in the
// folder asked for or the nearest one above it that exists, and its buttons
// speak Chinese.
TEST(QtTranslations, TheFolderDialogStartsWhereItCanAndSpeaksChinese)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
        GTEST_SKIP() << "Qt's translations are not installed (scripts/setup)";
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    sketra::test::TestDir dir;
    const QString existing = dir.mkdir("图纸/总图");
    ui::StandardDialogs dialogs;

    struct Case {
        QString asked;
        QString starts;
    };
    // "Desktop" is never created, so the second case climbs one level to 总图; "missing/deeper/"
    // climbs two, to the test folder; an empty request falls back to the home folder.
    const Case cases[] = {
        {existing, QDir::cleanPath(existing)},
        {dir.path("图纸/总图/Desktop"), QDir::cleanPath(existing)},
        {dir.path("missing/deeper/"), QDir::cleanPath(dir.path())},
        {QString(), QDir::homePath()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        QString started, title, ok, cancel;
        auto *poll = new QTimer;
        // The captured locals belong to this iteration and stay alive while the poll needs them,
        // because chooseFolder below returns only once the dialog is closed.
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto *dialog = qobject_cast<ui::FolderPicker *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            started = dialog->folder();
            title = dialog->windowTitle();
            ok = dialog->buttons()->button(QDialogButtonBox::Ok)->text();
            cancel = dialog->buttons()->button(QDialogButtonBox::Cancel)->text();
            dialog->reject();
        });
        poll->start(10);
        // The poll rejects the dialog, so the choice comes back empty; QString() compares equal to
        // any empty string.
        EXPECT_EQ(dialogs.chooseFolder(QStringLiteral("请选择目标文件夹"), c.asked), QString());
        EXPECT_EQ(started, c.starts);
        EXPECT_EQ(title, QStringLiteral("请选择目标文件夹"));
        // Only the word is looked for, so a mnemonic beside it, as in 确定(&O), does not matter.
        EXPECT_TRUE(ok.contains(QStringLiteral("确定"))) << ok.toStdString();
        EXPECT_TRUE(cancel.contains(QStringLiteral("取消"))) << cancel.toStdString();
    }
    // translate() gives back the source text when no translator knows it, so these two hold only
    // with Qt's Chinese catalogue already installed.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("文件夹"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("驱动器"));
}

} // namespace
