// SPDX-License-Identifier: MIT
// The three small dialogs of the file operations, headless: the rename
// dialog's checks and answers, the delete dialog's question and answers,
// the replace dialog's files and its four buttons; the title bar's close
// box answers "no" in each.

#include "main/dialogs/forminfodel.h"
#include "main/dialogs/forminfopaste.h"
#include "main/dialogs/forminforename.h"

#include "main/browser/pageservices.h"
#include "platform/ui/scripted.h"
#include "testenv.h"

#include <QApplication>
#include <QFontInfo>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using fileops::RenameAnswer;
using fileops::ReplaceAnswer;
using Kind = fileops::RenameAnswer::Kind;


// ---- The rename dialog ------------------------------------------------------------------

class FormInfoRenameTest : public ::testing::Test {
protected:
    // The three entries cover the outcomes of a name check: a.dwg is the file being renamed, b.dwg
    // is a name already taken by a file, and sub is one taken by a folder.
    void SetUp() override
    {
        path = dir.write("a.dwg", "a");
        dir.write("b.dwg", "b");
        dir.mkdir("sub");
    }

    test::TestDir dir;
    QString path;
    // Collects the messages the dialogs raise in its prompts list, so a test can read their title,
    // text and icon without a message box waiting for a click.
    ui::ScriptedPrompter prompter;
};

TEST_F(FormInfoRenameTest, OkChecksTheNameAndAnswers)
{
    // One row is one press of OK. closes and kind are separate because a refusal leaves the dialog
    // open with the answer still Unchanged, while typing the old name gives Unchanged and closes.
    // newName is filled only for Kind::Rename, and holds the name without the blanks typed around
    // it: "  c.dwg  " gives "c.dwg".
    struct Case {
        const char *typed;
        bool gone;          // the file vanished while the dialog was open
        bool closes;
        Kind kind;
        const char *newName;
        const char *title;  // of the message shown, "" for none
        const char *text;
    };
    // clang-format off
    const Case cases[] = {
        {"a.dwg",       false, true,  Kind::Unchanged, "",      "", ""},
        {"  c.dwg  ",   false, true,  Kind::Rename,    "c.dwg", "", ""},
        {"A.dwg",       false, true,  Kind::Rename,    "A.dwg", "", ""},
        {"b.dwg",       false, false, Kind::Unchanged, "",      "重命名文件时出错", "无法重命名 a.dwg: 指定的文件与现有文件重名。请指定另一文件名。"},
        {"sub",         false, false, Kind::Unchanged, "",      "重命名文件时出错", "无法重命名 a.dwg: 指定的文件与现有文件重名。请指定另一文件名。"},
        {"   ",         false, false, Kind::Unchanged, "",      "重命名文件时出错", "无法重命名 a.dwg: 指定的文件与现有文件重名。请指定另一文件名。"},
        {"a?.dwg",      false, false, Kind::Unchanged, "",      "重命名", "文件名不能包括以下字符:\r\n\\/:*?<>\"|"},
        {"x/y.dwg",     false, false, Kind::Unchanged, "",      "重命名", "文件名不能包括以下字符:\r\n\\/:*?<>\"|"},
        {"c.dwg",       true,  true,  Kind::Gone,      "",      "重命名文件时出错", "无法重命名 a.dwg: 该文件已不存在。"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The file is removed before the dialog is built, so building and showing it must work
        // without the file; the loss is first reported when OK is pressed.
        if (c.gone)
            QFile::remove(path);
        // The prompter is shared by all rows, so messages of the row before would spoil the count
        // of one below.
        prompter.prompts.clear();
        FormInfoRename dialog(prompter, path, "a.dwg");
        dialog.show();
        EXPECT_EQ(dialog.nameBox()->text(), "a.dwg");
        EXPECT_EQ(dialog.nameBox()->selectedText(), "a");
        dialog.nameBox()->setText(QString::fromUtf8(c.typed));
        dialog.CommandOk_Click();
        // The dialog was opened with show(), not in a modal loop, so its visibility tells whether
        // OK closed it.
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        EXPECT_EQ(dialog.answer().kind, c.kind);
        EXPECT_EQ(dialog.answer().newName, QString::fromUtf8(c.newName));
        // An empty title starts with the terminating zero, which reads as false: such rows demand
        // that no message at all was shown.
        if (*c.title) {
            // An assertion that ends the test, because the lines after it index the first message.
            ASSERT_EQ(prompter.prompts.size(), 1);
            EXPECT_EQ(prompter.prompts[0].title, QString::fromUtf8(c.title));
            EXPECT_EQ(prompter.prompts[0].text, QString::fromUtf8(c.text));
            EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Critical);
        } else {
            EXPECT_TRUE(prompter.prompts.isEmpty());
        }
        if (!c.closes) {
            // The old name is back, selected, for the next try.
            EXPECT_EQ(dialog.nameBox()->text(), "a.dwg");
            EXPECT_EQ(dialog.nameBox()->selectedText(), "a");
        }
        // Checked after each row, since a name that is taken must never cost the other file its
        // place.
        EXPECT_TRUE(QFileInfo::exists(dir.path("b.dwg")));
        // Puts back what a gone row removed, so that a row added after it finds a.dwg on the disk
        // again.
        if (c.gone)
            path = dir.write("a.dwg", "a");
    }
}

// The name is selected without its extension, so that typing keeps the
// type; the box has the window's own face.
TEST_F(FormInfoRenameTest, TheNameIsSelectedWithoutItsExtensionInTheWindowsFace)
{
    // The last dot decides: "总图.修改稿.dwg" loses only ".dwg" and keeps its inner dot. A dot at the
    // very start does not begin an extension, so ".hidden" is selected whole, and in "a." the bare
    // dot at the end is left out.
    struct Case {
        const char *name;
        const char *selected;
    };
    // clang-format off
    const Case cases[] = {
        {"a.dwg",           "a"},
        {"总图.修改稿.dwg", "总图.修改稿"},
        {"说明",            "说明"},
        {".hidden",         ".hidden"},
        {"a.",              "a"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The path stays that of a.dwg while the name varies; the text in the box comes from the
        // third argument, so no file of that name is needed.
        FormInfoRename dialog(prompter, path, QString::fromUtf8(c.name));
        dialog.show();
        EXPECT_EQ(dialog.nameBox()->selectedText(), QString::fromUtf8(c.selected));
        EXPECT_EQ(dialog.nameBox()->selectionStart(), 0);
        // Typing replaces the name only.
        QTest::keyClicks(dialog.nameBox(), "b");
        const QString name = QString::fromUtf8(c.name);
        // The selected part is turned into a QString before it is measured, because mid() counts
        // UTF-16 units and not bytes. "说明" is 2 units but 6 bytes in UTF-8; cut after 2 units
        // nothing is left, and the box must hold just "b".
        EXPECT_EQ(dialog.nameBox()->text(), "b" + name.mid(QString::fromUtf8(c.selected).size()));
    }
    FormInfoRename dialog(prompter, path, "a.dwg");
    // QFontInfo gives the family really used for drawing, so the comparison holds even where the
    // requested family is not installed and another one stands in.
    EXPECT_EQ(QFontInfo(dialog.nameBox()->font()).family(), QFontInfo(dialog.font()).family());
    EXPECT_EQ(dialog.nameBox()->font().pointSizeF(), 10.5);
}

TEST_F(FormInfoRenameTest, CancelEscAndTheCloseBoxChangeNothing)
{
    {
        // This dialog is never shown: the handler alone must leave the answer at Unchanged,
        // whatever was typed.
        FormInfoRename dialog(prompter, path, "a.dwg");
        dialog.nameBox()->setText("c.dwg");
        dialog.CommandCancel_Click();
        EXPECT_EQ(dialog.answer().kind, Kind::Unchanged);
    }
    {
        FormInfoRename dialog(prompter, path, "a.dwg");
        dialog.show();
        dialog.nameBox()->setText("c.dwg");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent to the dialog itself, past the name box, and handled before sendEvent returns, so
        // the result can be checked on the next line.
        QApplication::sendEvent(&dialog, &esc);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.answer().kind, Kind::Unchanged);
    }
    // The close box: a typed name is never taken as an answer.
    QTimer::singleShot(0, [] {
        // ask() below does not return until its dialog closes. The timer of 0 ms is queued first
        // and fires once the dialog's own event loop runs, when the dialog is the active modal
        // widget. Should the cast fail, nothing would close the dialog and the test would wait on.
        if (auto *d = qobject_cast<FormInfoRename *>(QApplication::activeModalWidget())) {
            d->nameBox()->setText("c.dwg");
            d->close();
        }
    });
    EXPECT_EQ(FormInfoRename::ask(prompter, path, "a.dwg", nullptr).kind, Kind::Unchanged);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(FormInfoRenameTest, ItsCaptionButtonsAndPlace)
{
    FormInfoRename dialog(prompter, path, "a.dwg");
    EXPECT_EQ(dialog.windowTitle(), "文件重命名");
    EXPECT_EQ(dialog.okButton()->text(), "确定(&Y)");
    EXPECT_TRUE(dialog.okButton()->isDefault());
    EXPECT_EQ(dialog.cancelButton()->text(), "取消(&C)");
    // Lower bounds and not exact sizes, so a layout that needs more room for its font still
    // passes. The equal minimum and maximum below mean that the user can't resize the window.
    EXPECT_GE(dialog.width(), 403);
    EXPECT_GE(dialog.height(), 110);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// ---- The delete dialog ------------------------------------------------------------------

TEST(FormInfoDel, AsksAboutOneFileByNameOrSeveralByNumber)
{
    // The question is built from the path's text alone: /d/a.dwg need not exist, and only its last
    // part appears. With two paths the names give way to their number.
    FormInfoDel one({"/d/a.dwg"});
    EXPECT_EQ(one.windowTitle(), "确认文件删除");
    EXPECT_EQ(one.questionLabel()->text(), "确实要把“a.dwg”放入回收站吗?");
    EXPECT_EQ(one.okButton()->text(), "是(&Y)");
    EXPECT_TRUE(one.okButton()->isDefault());
    EXPECT_EQ(one.cancelButton()->text(), "否(&N)");
    FormInfoDel several({"/d/a.dwg", "/d/b.dwg"});
    EXPECT_EQ(several.questionLabel()->text(), "确实要将这 2 项放入回收站吗?");
}

TEST(FormInfoDel, OnlyYesDeletes)
{
    struct Case {
        const char *name;
        // What the user does to the open dialog. It runs from inside the modal loop, so it has to
        // end with the dialog closed.
        std::function<void(FormInfoDel &)> act;
        bool confirmed;
    };
    const Case cases[] = {
        {"yes", [](FormInfoDel &d) { d.okButton()->click(); }, true},
        {"no", [](FormInfoDel &d) { d.cancelButton()->click(); }, false},
        {"close box", [](FormInfoDel &d) { d.close(); }, false},
        {"esc",
         [](FormInfoDel &d) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             // The event lives on the stack, which suits sendEvent as it delivers at once;
             // postEvent would take ownership and need one from the heap.
             QApplication::sendEvent(&d, &esc);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing the row by reference holds because confirm() blocks in this same turn of the
        // loop until the timer has acted.
        QTimer::singleShot(0, [&c] {
            if (auto *d = qobject_cast<FormInfoDel *>(QApplication::activeModalWidget()))
                c.act(*d);
        });
        EXPECT_EQ(FormInfoDel::confirm({"/d/a.dwg"}, nullptr), c.confirmed);
    }
}

// ---- The replace dialog ------------------------------------------------------------------

class Sizes final : public FileTexts {
public:
    // A plain number with its unit keeps the expected labels independent of any rounding: 3 bytes
    // give "3 字节".
    QString sizeText(qint64 bytes) override { return QString::number(bytes) + " 字节"; }
    QString typeName(const QString &) override { return {}; }
};

// Draws a plain red square for any name and logs the names it was asked for, so a test can check
// both that an icon arrived and which names led to it.
class Icons final : public TypeIcons {
public:
    QImage icon(const QString &name, bool small) override
    {
        asked << name;
        QImage image(small ? 16 : 32, small ? 16 : 32, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels until it is filled.
        image.fill(Qt::red);
        return image;
    }
    QStringList asked;
};

class FormInfoPasteTest : public ::testing::Test {
protected:
    // The contents differ in length, 3 bytes against 6, so that the size labels show which file is
    // on which side although both are named x.dwg.
    void SetUp() override
    {
        existing = dir.write("dst/x.dwg", "old");
        incoming = dir.write("src/x.dwg", "longer");
        QFile f(existing);
        // Setting a time needs an open file. ReadWrite keeps the contents, where WriteOnly alone
        // would empty the file and turn the expected 3 bytes into 0.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2002, 3, 18), QTime(11, 46, 40)), QFileDevice::FileModificationTime);
    }

    test::TestDir dir;
    QString existing;
    QString incoming;
    Sizes sizes;
    Icons icons;
};

TEST_F(FormInfoPasteTest, ShowsBothFilesTheExistingOneFirst)
{
    // Index 0 of the labels belongs to the first argument, the file already there, and index 1 to
    // the one coming in.
    FormInfoPaste dialog(existing, incoming, sizes, icons);
    EXPECT_EQ(dialog.windowTitle(), "确认文件替换");
    EXPECT_EQ(dialog.noticeLabel()->text(), "此文件夹已包含一个名为“x.dwg” 的文件");
    EXPECT_EQ(dialog.sizeLabel(0)->text(), "3 字节");
    EXPECT_EQ(dialog.sizeLabel(1)->text(), "6 字节");
    EXPECT_EQ(dialog.timeLabel(0)->text(), "修改时间: 2002年3月18日, 11:46:40");
    // The incoming file got its time when the test wrote it, so only the fixed words in front can
    // be compared.
    EXPECT_TRUE(dialog.timeLabel(1)->text().startsWith("修改时间: "));
    EXPECT_FALSE(dialog.iconLabel(0)->pixmap().isNull());
    // One request for each file, by the bare name without its folder.
    EXPECT_EQ(icons.asked, QStringList({"x.dwg", "x.dwg"}));
    const char *captions[] = {"是(&Y)", "全部(&A)", "否(&N)", "取消"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.answerButton(i)->text(), captions[i]);
    EXPECT_TRUE(dialog.answerButton(0)->isDefault());
    EXPECT_GE(dialog.width(), 422);
    EXPECT_GE(dialog.height(), 198);
}

TEST_F(FormInfoPasteTest, ALongNameIsCutTo20Bytes)
{
    // Ten Chinese characters at two bytes each, as GBK counts them, make the 20 bytes that are
    // kept; "修改稿.dwg" gives way to three dots. In UTF-8 the same ten would take 30 bytes. The
    // notice takes its name from the incoming file, as the existing one is still x.dwg here.
    const QString long_ = dir.write("src/工程设计说明书第一版修改稿.dwg", "x");
    FormInfoPaste dialog(existing, long_, sizes, icons);
    EXPECT_EQ(dialog.noticeLabel()->text(), "此文件夹已包含一个名为“工程设计说明书第一版...” 的文件");
}

// Esc and the close box both dismiss the window but must stay apart: Esc gives Cancel, the close
// box gives Closed.
TEST_F(FormInfoPasteTest, EachButtonAnswersItsNumberEscCancelsTheCloseBoxSkips)
{
    struct Case {
        const char *name;
        std::function<void(FormInfoPaste &)> act;
        ReplaceAnswer answer;
    };
    const Case cases[] = {
        {"yes", [](FormInfoPaste &d) { d.answerButton(0)->click(); }, ReplaceAnswer::Yes},
        {"all", [](FormInfoPaste &d) { d.answerButton(1)->click(); }, ReplaceAnswer::All},
        {"no", [](FormInfoPaste &d) { d.answerButton(2)->click(); }, ReplaceAnswer::No},
        {"cancel", [](FormInfoPaste &d) { d.answerButton(3)->click(); }, ReplaceAnswer::Cancel},
        {"esc",
         [](FormInfoPaste &d) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&d, &esc);
         },
         ReplaceAnswer::Cancel},
        {"close box", [](FormInfoPaste &d) { d.close(); }, ReplaceAnswer::Closed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTimer::singleShot(0, [&c] {
            if (auto *d = qobject_cast<FormInfoPaste *>(QApplication::activeModalWidget()))
                c.act(*d);
        });
        EXPECT_EQ(FormInfoPaste::ask(existing, incoming, sizes, icons, nullptr), c.answer);
    }
}

// ---- Letters ------------------------------------------------------------------------------

// The letter underlined in a button's caption answers by itself, pressed
// where the focus is, as Alt and the letter do; in a text box it is typed.
TEST_F(FormInfoPasteTest, ThePlainUnderlinedLetterAnswersEachQuestion)
{
    // The key goes where the user's key goes: to the control with the focus.
    // A question the letter left open is closed, so that the test goes on.
    const auto press = [](QWidget &dialog, char letter) {
        // A dialog may have no focus widget, in which case the key goes to the dialog itself.
        QWidget *focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(focus, letter);
        if (dialog.isVisible())
            dialog.close();
    };
    struct PasteCase {
        char letter;
        ReplaceAnswer answer;
    };
    for (const PasteCase &c : {PasteCase{'n', ReplaceAnswer::No}, PasteCase{'y', ReplaceAnswer::Yes},
                               PasteCase{'a', ReplaceAnswer::All}}) {
        SCOPED_TRACE(c.letter);
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<FormInfoPaste *>(QApplication::activeModalWidget()))
                press(*d, c.letter);
        });
        // A letter that did nothing shows up here, since the close in press() gives Closed, which
        // is none of the expected answers. 取消 has no underlined letter and so no row.
        EXPECT_EQ(FormInfoPaste::ask(existing, incoming, sizes, icons, nullptr), c.answer);
    }
    struct DeleteCase {
        char letter;
        bool confirmed;
    };
    for (const DeleteCase &c : {DeleteCase{'n', false}, DeleteCase{'y', true}}) {
        SCOPED_TRACE(c.letter);
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<FormInfoDel *>(QApplication::activeModalWidget()))
                press(*d, c.letter);
        });
        EXPECT_EQ(FormInfoDel::confirm({"/d/a.dwg"}, nullptr), c.confirmed);
    }

    ui::ScriptedPrompter prompter;
    FormInfoRename rename(prompter, existing, "x.dwg");
    rename.show();
    rename.nameBox()->setFocus();
    // y is the letter of the OK button, yet with the focus in the box it is text: it replaces the
    // selected "x" and leaves ".dwg", and the dialog stays open.
    QTest::keyClick(rename.nameBox(), 'y');
    EXPECT_TRUE(rename.isVisible());
    EXPECT_EQ(rename.nameBox()->text(), "y.dwg");
    // With the focus moved from the box to a button, the same kind of key press is an answer
    // again: c cancels.
    rename.cancelButton()->setFocus();
    QTest::keyClick(rename.cancelButton(), 'c');
    EXPECT_FALSE(rename.isVisible());
    EXPECT_EQ(rename.answer().kind, Kind::Unchanged);
}

} // namespace
} // namespace sketra
