// SPDX-License-Identifier: MIT
// The batch conversion dialog headless: folder mode and list mode over the
// real drawing viewer control and the shared fixture drawings, and over a
// recording stand-in where the order of the control's operations matters.

#include "main/dialogs/formchange.h"

#include "platform/com/activation.h"
#include "platform/ui/scripted.h"
#include "recordingviewer.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/shownname.h"
#include "rawnames.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using sketra::test::kGbkCopyOf;
using test::RecordingViewer;
using test::TestDir;

const QString Failed = QStringLiteral("错误");

// The real control needs its library registered, the fixtures and the DWG
// helper (Node and the script the build put beside the program).
bool realControlUsable()
{
    return !test::fixturesDir().isEmpty() && test::dwgConverterPresent();
}

class FormChangeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const com::LibraryExports &lib = com::loadLibrary(test::binDir() + QStringLiteral("libddvue.so"));
        ASSERT_TRUE(lib.registerServer);
        ASSERT_EQ(lib.registerServer(), com::S_OK);
    }

    // A writable copy of a fixture drawing.
    QString drawing(const char *fixture, const QString &as)
    {
        const QString path = dir.path(as);
        QDir().mkpath(QFileInfo(path).path());
        QFile::copy(test::fixturesDir() + QStringLiteral("dwg/") + fixture, path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The form over the recording stand-in instead of the real control.
    void record()
    {
        services.makeControl = [this] {
            ++controlsMade;
            return ViewerControl(com::ComPtr<com::IDispatch>(recorder));
        };
        form = std::make_unique<FormChange>(services);
    }
    const ui::Prompt &lastPrompt() const { return prompter.prompts.last(); }

    TestDir dir;
    ui::ScriptedPrompter prompter;
    ui::ScriptedDialogs dialogs;
    ChangeServices services{prompter, dialogs};
    com::ComPtr<RecordingViewer> recorder = com::make<RecordingViewer>();
    int controlsMade = 0;
    std::unique_ptr<FormChange> form = std::make_unique<FormChange>(services);
};

TEST_F(FormChangeTest, TheDialogAsItLoads)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" 批量转换Dwg图"));
    EXPECT_TRUE(form->releaseOption(2)->isChecked());
    EXPECT_TRUE(form->extentsCheck()->isChecked());
    EXPECT_TRUE(form->replaceModeOption(0)->isChecked());
    EXPECT_TRUE(form->folderBox(0)->isReadOnly());
    EXPECT_TRUE(form->progressBar()->isHidden());
    EXPECT_TRUE(form->replaceModeOption(0)->isHidden());
    EXPECT_FALSE(form->frame(0)->isHidden());

    dialogs.folders = {dir.path("picked")};
    form->Command1_Click(1);
    EXPECT_EQ(form->folderBox(1)->text(), dir.path("picked"));
    EXPECT_EQ(dialogs.requests.last().title, QStringLiteral("请选择文件夹"));
    form->Command1_Click(1);  // cancelled
    EXPECT_EQ(form->folderBox(1)->text(), dir.path("picked"));
}

// A folder picked with a GBK name shows as the user reads it, and a run
// reads and writes the folder itself, by its bytes.
TEST_F(FormChangeTest, APickedGbkFolderShowsDecodedAndIsUsedByItsBytes)
{
    record();
    const QString source = dir.mkdir(filenames::toText(test::kGbkChina + "/")).chopped(1);
    const QString target = dir.mkdir(filenames::toText(test::kGbkTest + "/")).chopped(1);
    test::writeBytes(filenames::encodeName(source) + "/a.dwg", "a");
    dialogs.folders = {source, target};
    form->Command1_Click(0);
    form->Command1_Click(1);
    EXPECT_EQ(form->folderBox(0)->text(), filenames::shownText(source));
    EXPECT_TRUE(form->folderBox(0)->text().endsWith(QStringLiteral("/中国")));
    EXPECT_TRUE(form->folderBox(1)->toolTip().endsWith(QStringLiteral("/测试")));
    EXPECT_EQ(form->folderIn(0), source);
    form->CommandChange_Click();
    EXPECT_EQ(lastPrompt().text, QStringLiteral("文件转换成功！")) << lastPrompt().text.toStdString();
    EXPECT_EQ(test::contentOf(filenames::encodeName(target) + "/a.dwg"), recorder->saved);
}

TEST_F(FormChangeTest, ListModeShowsItsCountAndItsChoices)
{
    form->setListMode({dir.path("a.dwg"), dir.path("b.dwg"), dir.path("c.dwg")});
    EXPECT_TRUE(form->frame(0)->isHidden());
    EXPECT_TRUE(form->frame(1)->isHidden());
    EXPECT_FALSE(form->totalLabel()->isHidden());
    EXPECT_EQ(form->totalLabel()->text(), QStringLiteral("总共 3个Dwg文件"));
    EXPECT_FALSE(form->replaceModeOption(1)->isHidden());
    EXPECT_LT(form->height(), FormChange(services).height());
}

// "自动重命名" and "替换原文件" are one choice, clicked as the user clicks
// them: exactly one is chosen at any time, the release stays as it was, and
// the run does what the chosen one says.
TEST_F(FormChangeTest, TheTwoListModeChoicesAreOneChoice)
{
    record();
    const QString a = dir.write("a.dwg", "a");
    form->setListMode({a});
    form->show();
    const auto click = [this](int i) {
        QTest::mouseClick(form->replaceModeOption(i), Qt::LeftButton, {}, form->replaceModeOption(i)->rect().center());
    };
    const auto chosen = [this] {
        return QList<bool>{form->replaceModeOption(0)->isChecked(), form->replaceModeOption(1)->isChecked()};
    };
    click(1);
    EXPECT_EQ(chosen(), QList<bool>({false, true}));
    click(1);
    EXPECT_EQ(chosen(), QList<bool>({false, true}));
    click(0);
    EXPECT_EQ(chosen(), QList<bool>({true, false}));
    click(0);
    EXPECT_EQ(chosen(), QList<bool>({true, false}));
    EXPECT_TRUE(form->releaseOption(2)->isChecked());

    click(1);
    QTest::mouseClick(form->convertButton(), Qt::LeftButton, {}, form->convertButton()->rect().center());
    ASSERT_FALSE(recorder->calls.isEmpty());
    EXPECT_EQ(recorder->calls.last().id, 21);
    EXPECT_EQ(QFileInfo(recorder->calls.last().args[0].toText()).dir(), QFileInfo(a).dir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.dwg"}));
    EXPECT_FALSE(form->relistOnUnload());
    EXPECT_EQ(recorder->calls.last().args[1].toI4(), 16);
}

// Each box, button and frame has at least the room its text needs in the
// font in use, in both modes: nothing is squeezed below its own height.
TEST_F(FormChangeTest, NothingIsSqueezed)
{
    for (bool listMode : {false, true}) {
        SCOPED_TRACE(listMode);
        FormChange f(services);
        if (listMode)
            f.setListMode({dir.path("a.dwg")});
        f.show();
        QApplication::processEvents();
        const QList<QWidget *> shown = f.findChildren<QWidget *>();
        for (QWidget *w : shown) {
            const bool measured = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                                  || qobject_cast<QGroupBox *>(w) || qobject_cast<QLabel *>(w);
            if (!measured || !w->isVisibleTo(&f))
                continue;
            SCOPED_TRACE(w->metaObject()->className());
            EXPECT_GE(w->height(), w->minimumSizeHint().height());
            EXPECT_GE(w->width(), w->minimumSizeHint().width());
            EXPECT_TRUE(f.rect().contains(QRect(w->mapTo(&f, QPoint()), w->size())));
        }
    }
}

// Equal texts, also two empty boxes, and the source folder spelled
// differently are refused before anything is loaded or written.
TEST_F(FormChangeTest, TheSourceFolderIsNeverTheTarget)
{
    record();
    const QString source = dir.mkdir("src");
    dir.write("src/a.dwg", "drawing");
    ASSERT_TRUE(QFile::link(dir.path("src"), dir.path("link")));
    const QString spellings[][2] = {
        {"", ""}, {source, source}, {source, dir.path("src")}, {source, dir.path("other/../src/")},
        {source, dir.path("link")},
    };
    for (const auto &s : spellings) {
        SCOPED_TRACE((s[0] + " | " + s[1]).toStdString());
        form->folderBox(0)->setText(s[0]);
        form->folderBox(1)->setText(s[1]);
        form->CommandChange_Click();
        EXPECT_EQ(lastPrompt().title, QStringLiteral("警告"));
        EXPECT_EQ(lastPrompt().text, QStringLiteral("源目录与目标目录不能相同！"));
        EXPECT_EQ(lastPrompt().icon, ui::Icon::Exclamation);
    }
    EXPECT_EQ(controlsMade, 0);
    EXPECT_EQ(entries(source), QStringList({"a.dwg"}));
    // One box empty names no folder: nothing is written into "/".
    form->folderBox(1)->setText(QString());
    form->CommandChange_Click();
    EXPECT_EQ(lastPrompt().title, QStringLiteral("警告"));
    EXPECT_EQ(controlsMade, 0);
}

TEST_F(FormChangeTest, AFolderWithoutDrawingsOrThatCannotBeReadSaysSo)
{
    record();
    form->folderBox(0)->setText(dir.mkdir("empty"));
    form->folderBox(1)->setText(dir.mkdir("target"));
    form->CommandChange_Click();
    EXPECT_EQ(lastPrompt().title, QStringLiteral("提示"));
    EXPECT_EQ(lastPrompt().text, QStringLiteral("该目录下没有DWG格式文件！"));
    EXPECT_TRUE(form->isEnabled());
    form->folderBox(0)->setText(dir.path("missing"));
    form->CommandChange_Click();
    EXPECT_EQ(lastPrompt().title, Failed);
    EXPECT_TRUE(lastPrompt().text.contains(dir.path("missing")));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(controlsMade, 0);
}

TEST_F(FormChangeTest, FolderModeConvertsEveryDrawingHiddenOnesIncluded)
{
    if (!realControlUsable())
        GTEST_SKIP() << "no fixtures or no DWG helper";
    const QString a = drawing("r2000_1arc.dwg", "src/a.dwg");
    const QString b = drawing("r2000_triple_circles.dwg", "src/b.dwg");
    const QString hidden = drawing("r2000_1arc.dwg", "src/.c.dwg");
    const QString target = dir.mkdir("target");
    form->folderBox(0)->setText(dir.path("src"));
    form->folderBox(1)->setText(target);
    form->releaseOption(1)->setChecked(true);  // 2000-2002
    form->CommandChange_Click();
    EXPECT_EQ(lastPrompt().text, QStringLiteral("文件转换成功！")) << lastPrompt().text.toStdString();
    EXPECT_EQ(lastPrompt().title, QStringLiteral("信息"));
    EXPECT_EQ(entries(target), QStringList({".c.dwg", "a.dwg", "b.dwg"}));
    EXPECT_EQ(test::readAll(target + "a.dwg"), test::readAll(a));
    EXPECT_EQ(test::readAll(target + "b.dwg"), test::readAll(b));
    EXPECT_EQ(test::readAll(target + ".c.dwg"), test::readAll(hidden));
    // The dialog stays for another run.
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->progressBar()->isHidden());
    EXPECT_EQ(form->result(), 0);
    EXPECT_FALSE(form->relistOnUnload());
}

// No writer here makes another release than the drawing's own: the run
// stops with the control's words, and the target folder holds no piece of
// a file.
TEST_F(FormChangeTest, AReleaseTheControlCannotWriteIsAnErrorAndLeavesNothing)
{
    if (!realControlUsable())
        GTEST_SKIP() << "no fixtures or no DWG helper";
    drawing("r2000_1arc.dwg", "src/a.dwg");
    drawing("r2000_1arc.dwg", "src/b.dwg");
    const QString target = dir.mkdir("target");
    form->folderBox(0)->setText(dir.path("src"));
    form->folderBox(1)->setText(target);
    form->CommandChange_Click();  // 2004-2006 is chosen at start
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(lastPrompt().title, Failed);
    EXPECT_EQ(lastPrompt().icon, ui::Icon::Critical);
    // The drawing that failed, not the file it was to be saved as.
    EXPECT_EQ(lastPrompt().text, QStringLiteral("以下文件没有转换：\n") + dir.path("src/a.dwg")
                                     + QStringLiteral("\n本系统没有能写出该版本 DWG 文件的组件，只能保存为图形原有的版本"
                                                      "\n其后的 1 个文件没有转换。"));
    EXPECT_TRUE(entries(target).isEmpty());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->progressBar()->isHidden());
}

// "替换原文件" never writes onto the drawing while it is read: the file
// takes the saved copy whole, or stays as it was.
TEST_F(FormChangeTest, ReplacingAFileKeepsItWholeEitherWay)
{
    if (!realControlUsable())
        GTEST_SKIP() << "no fixtures or no DWG helper";
    const QString a = drawing("r2000_1arc.dwg", "list/a.dwg");
    const QByteArray before = test::readAll(a);
    form->setListMode({a});
    form->replaceModeOption(1)->setChecked(true);
    form->CommandChange_Click();  // 2004-2006: not this drawing's release
    EXPECT_EQ(lastPrompt().title, Failed);
    EXPECT_EQ(test::readAll(a), before);
    EXPECT_EQ(entries(dir.path("list")), QStringList({"a.dwg"}));
    EXPECT_EQ(form->result(), 0);

    form->releaseOption(1)->setChecked(true);  // 2000-2002: its own release
    form->CommandChange_Click();
    EXPECT_EQ(lastPrompt().text, QStringLiteral("文件转换成功！"));
    EXPECT_EQ(test::readAll(a), before);
    EXPECT_EQ(entries(dir.path("list")), QStringList({"a.dwg"}));
    EXPECT_FALSE(form->relistOnUnload());
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
}

// Each file is loaded, zoomed to its extents when asked, and saved; a file
// gone since it was selected still counts in the progress, and the closing
// message says it was not converted.
TEST_F(FormChangeTest, ListModeSkipsAVanishedFileCountsItAndSaysSo)
{
    struct Case {
        bool extents;
        QList<com::DispId> perFile;
    };
    const Case cases[] = {{true, {1, 42, 21}}, {false, {1, 21}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extents);
        TestDir folder;
        recorder->calls.clear();
        record();
        const QStringList files{folder.write("a.dwg", "a"), folder.write("b.dwg", "b"), folder.write("c.dwg", "c")};
        QFile::remove(files[1]);
        form->setListMode(files);
        form->extentsCheck()->setChecked(c.extents);
        QList<int> progress;
        QObject::connect(form->progressBar(), &QProgressBar::valueChanged, [&progress](int v) { progress << v; });
        form->CommandChange_Click();
        EXPECT_EQ(form->progressBar()->maximum(), 3);
        EXPECT_EQ(progress.last(), 3);
        EXPECT_EQ(recorder->ids(), c.perFile + c.perFile);
        EXPECT_EQ(recorder->calls[0].args[0].toText(), files[0]);
        EXPECT_EQ(recorder->calls[c.perFile.size()].args[0].toText(), files[2]);
        if (c.extents) {
            EXPECT_EQ(recorder->calls[1].args[0].toI2(), 2);
        }
        EXPECT_EQ(recorder->calls.last().args[1].toI4(), 16);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({"a.dwg", "c.dwg", "复件 a.dwg", "复件 c.dwg"}));
        EXPECT_TRUE(form->relistOnUnload());
        EXPECT_EQ(form->result(), int(QDialog::Accepted));
        // The file left out is not reported as converted.
        EXPECT_EQ(lastPrompt().text, QStringLiteral("已转换 2 个文件。\n以下 1 个文件已不存在或不是文件，没有转换：\n")
                                         + files[1]);
        EXPECT_EQ(lastPrompt().icon, ui::Icon::Exclamation);
    }
}

// The two modes end a run alike: a drawing gone once the run started still
// counts in the progress and is named as not converted; a drawing that
// fails stops the run with one message that counts the converted, names the
// failing drawing and the ones gone, and leaves the dialog open. Only a run
// that went through differs: list mode closes, folder mode stays for
// another run.
TEST_F(FormChangeTest, BothModesEndARunAlike)
{
    struct Case {
        bool listMode;
        bool failLast;
        QString title;
        int result;
    };
    const Case cases[] = {
        {false, false, QStringLiteral("提示"), 0},
        {true, false, QStringLiteral("提示"), int(QDialog::Accepted)},
        {false, true, Failed, 0},
        {true, true, Failed, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "list mode " << c.listMode << ", failing " << c.failLast);
        TestDir folder;
        recorder->calls.clear();
        prompter.prompts.clear();
        record();
        const QStringList files{folder.write("src/a.dwg", "a"), folder.write("src/b.dwg", "b"),
                                folder.write("src/c.dwg", "c")};
        recorder->failingFor = c.failLast ? files[2] : QString();
        if (c.listMode) {
            form->setListMode(files);
        } else {
            form->folderBox(0)->setText(folder.path("src"));
            form->folderBox(1)->setText(folder.mkdir("target"));
        }
        // b goes once the run has started, after the folder was read.
        QObject::connect(form->progressBar(), &QProgressBar::valueChanged, [&files](int v) {
            if (v == 1)
                QFile::remove(files[1]);
        });
        form->CommandChange_Click();
        ASSERT_EQ(prompter.prompts.size(), 1);
        EXPECT_EQ(form->progressBar()->maximum(), 3);
        EXPECT_EQ(lastPrompt().title, c.title);
        const QString gone = QStringLiteral("以下 1 个文件已不存在或不是文件，没有转换：\n") + files[1];
        if (c.failLast) {
            EXPECT_EQ(lastPrompt().icon, ui::Icon::Critical);
            EXPECT_EQ(lastPrompt().text, QStringLiteral("已转换 1 个文件。\n以下文件没有转换：\n") + files[2] + u'\n'
                                             + recorder->failure + u'\n' + gone);
        } else {
            EXPECT_EQ(lastPrompt().icon, ui::Icon::Exclamation);
            EXPECT_EQ(lastPrompt().text, QStringLiteral("已转换 2 个文件。\n") + gone);
        }
        EXPECT_EQ(form->result(), c.result);
        EXPECT_TRUE(form->isEnabled());
        EXPECT_TRUE(form->progressBar()->isHidden());
        EXPECT_TRUE(form->currentLabel()->isHidden());
        EXPECT_EQ(form->relistOnUnload(), c.listMode);
    }
}

// A copy written before a failure still has the folder listed again; the
// run stops at the failing file and the dialog stays open.
TEST_F(FormChangeTest, AnErrorInListModeStopsTheRunAndKeepsTheDialog)
{
    record();
    const QStringList files{dir.write("a.dwg", "a"), dir.write("b.dwg", "b"), dir.write("c.dwg", "c")};
    recorder->failingFor = files[1];
    form->setListMode(files);
    form->CommandChange_Click();
    EXPECT_EQ(lastPrompt().title, Failed);
    EXPECT_EQ(lastPrompt().text, QStringLiteral("已转换 1 个文件。\n以下文件没有转换：\n") + files[1] + u'\n'
                                     + recorder->failure + QStringLiteral("\n其后的 1 个文件没有转换。"));
    EXPECT_EQ(recorder->ids(), QList<com::DispId>({1, 42, 21, 1}));
    EXPECT_TRUE(QFileInfo::exists(dir.path("复件 a.dwg")));
    EXPECT_FALSE(QFileInfo::exists(dir.path("复件 c.dwg")));
    EXPECT_TRUE(form->relistOnUnload());
    EXPECT_EQ(form->result(), 0);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->progressBar()->isHidden());
    form->CommandQuit_Click();
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
    EXPECT_TRUE(form->relistOnUnload());
}

// Three drawings in a folder named in GBK (测试), the last of which the
// control cannot save in the chosen release, converted to copies under new
// names: the two copies are written, and the one message names the drawing
// that failed (not its copy, which was never made), says why, and says how
// many were converted.
TEST_F(FormChangeTest, AMixedSelectionNamesTheDrawingThatFailedAndCountsTheConverted)
{
    record();
    const QString folder = dir.mkdir(test::textOf(test::kGbkTest));
    const QStringList files{dir.write(folder.mid(dir.path().size()) + QStringLiteral("排水.dwg"), "a"),
                            dir.write(folder.mid(dir.path().size()) + QStringLiteral("暖通.dwg"), "b"),
                            dir.write(folder.mid(dir.path().size()) + QStringLiteral("给水.dwg"), "c")};
    recorder->unsaveable = files[2];
    recorder->failure = QStringLiteral("本系统没有能写出该版本 DWG 文件的组件，只能保存为图形原有的版本：%1");
    form->setListMode(files);  // 自动重命名 and 2004-2006 are chosen at start
    form->CommandChange_Click();
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(lastPrompt().title, Failed);
    EXPECT_EQ(lastPrompt().icon, ui::Icon::Critical);
    const QString shownFolder = dir.path() + QStringLiteral("测试/");
    EXPECT_EQ(lastPrompt().text, QStringLiteral("已转换 2 个文件。\n以下文件没有转换：\n") + shownFolder
                                     + QStringLiteral("给水.dwg\n本系统没有能写出该版本 DWG 文件的组件，只能保存为图形原有的版本"));
    const QByteArray bytes = filenames::encodeName(folder);
    EXPECT_EQ(test::contentOf(bytes + "复件 排水.dwg"), recorder->saved);
    EXPECT_EQ(test::contentOf(bytes + "复件 暖通.dwg"), recorder->saved);
    EXPECT_FALSE(test::there(bytes + "复件 给水.dwg"));
    EXPECT_TRUE(form->relistOnUnload());
}

// Drawings named in GBK bytes, each beside the file its U+FFFD spelling
// names: both modes reach the GBK file by its bytes and write its result
// under its own bytes; the decoy is converted only as itself.
TEST_F(FormChangeTest, GbkNamedDrawingsAreConvertedByTheirBytesInBothModes)
{
    const QByteArray gbk = test::kGbkTest + ".dwg";
    const QByteArray decoy = test::decoyOf(gbk);
    const auto loaded = [this] {
        QList<QByteArray> out;
        for (const RecordingViewer::Call &c : recorder->calls)
            if (c.id == 1)
                out << filenames::encodeName(c.args[0].toText());
        return out;
    };

    // List mode, a copy beside the file: "复件 " and the GBK bytes, the
    // prefix written in GBK too so that the name reads as one.
    record();
    const QByteArray list = filenames::encodeName(dir.mkdir("list"));
    test::writeBytes(list + gbk, "gbk");
    test::writeBytes(list + decoy, "decoy");
    form->setListMode({filenames::toText(list + gbk)});
    form->CommandChange_Click();
    EXPECT_EQ(lastPrompt().text, QStringLiteral("文件转换成功！")) << lastPrompt().text.toStdString();
    EXPECT_EQ(loaded(), QList<QByteArray>({list + gbk}));
    const QByteArray copyPrefix(kGbkCopyOf + " ");  // 复件 in GBK
    EXPECT_EQ(test::contentOf(list + copyPrefix + gbk), recorder->saved);
    EXPECT_FALSE(test::there(list + copyPrefix + decoy));
    EXPECT_FALSE(test::there(list + QByteArray("复件 ") + decoy));
    EXPECT_EQ(test::contentOf(list + gbk), "gbk");
    EXPECT_EQ(test::contentOf(list + decoy), "decoy");
    EXPECT_TRUE(form->relistOnUnload());

    // List mode, the file replaced in place.
    recorder->calls.clear();
    record();
    form->setListMode({filenames::toText(list + gbk)});
    form->replaceModeOption(1)->setChecked(true);
    form->CommandChange_Click();
    EXPECT_EQ(lastPrompt().text, QStringLiteral("文件转换成功！"));
    EXPECT_EQ(test::contentOf(list + gbk), recorder->saved);
    EXPECT_EQ(test::contentOf(list + decoy), "decoy");

    // Folder mode, from a GBK folder into a GBK folder: every drawing is
    // listed by its bytes and written under them.
    recorder->calls.clear();
    record();
    const QByteArray source = filenames::encodeName(dir.mkdir(filenames::toText(test::kGbkChina + "/")));
    const QByteArray target = filenames::encodeName(dir.mkdir(filenames::toText("out" + test::kGbkTest + "/")));
    test::writeBytes(source + gbk, "gbk");
    test::writeBytes(source + decoy, "decoy");
    form->folderBox(0)->setText(filenames::toText(source));
    form->folderBox(1)->setText(filenames::toText(target));
    form->CommandChange_Click();
    EXPECT_EQ(lastPrompt().text, QStringLiteral("文件转换成功！")) << lastPrompt().text.toStdString();
    QList<QByteArray> sources = loaded();
    std::sort(sources.begin(), sources.end());
    QList<QByteArray> expected{source + gbk, source + decoy};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sources, expected);
    EXPECT_EQ(test::contentOf(target + gbk), recorder->saved);
    EXPECT_EQ(test::contentOf(target + decoy), recorder->saved);
    EXPECT_EQ(test::contentOf(source + gbk), "gbk");
}

} // namespace
} // namespace sketra
