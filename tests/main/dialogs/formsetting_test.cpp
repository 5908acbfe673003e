// SPDX-License-Identifier: MIT
// The options dialog headless, over the utility library's File, qxString and
// CommonDialog (its dialogs scripted), a copy of the program's data files
// and a settings store of the test's own: loading, the controls, the file
// types, the cache and OK.

#include "main/dialogs/formsetting.h"

#include "main/app/usersettings.h"
#include "main/browser/thumbnailcache.h"
#include "platform/controls/folderfilesmodel.h"
#include "platform/controls/folderview.h"
#include "platform/filenames/filenames.h"
#include "platform/settings/settings.h"
#include "platform/ui/filepicker.h"
#include "platform/ui/scripted.h"
#include "utility/core/commondialog.h"
#include "utility/core/file.h"
#include "utility/core/qxstring.h"
#include "modaldialogs.h"
#include "programfolder.h"
#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>

#include <sys/stat.h>

namespace sketra {
namespace {

using test::TestDir;
using C = SettingControl;

// The same pair of names addresses the presets, the dialog's stored values and the reads in
// stored(). A preset saved under another pair would not reach the settings that LoadSettings
// fills.
const QString App = QStringLiteral("Halvik");
const QString Section = QStringLiteral("Sketra");

// What the dialog works with: a program folder, its settings as a first
// run stored them (with the test's own values put over them and read
// again), and the utility library with scripted dialogs. The library keeps
// its remembered folders in a store of its own.
using Presets = QList<QPair<QString, QString>>;

// Members are built in the order they are declared, so dir comes first: store and the library's
// own store take their paths from it. The dialog writes into state, and the tests read the results
// there, so a World must outlive every FormSetting opened from it. The tests declare the World
// first and the dialog after it, which destroys them in the right order.
struct World {
    explicit World(const Presets &presets = {})
    {
        // The slash at the end belongs to the value: frame() and the expected cache folder are
        // made by appending a bare name to AppFolder.
        state.AppFolder = test::programFolder(dir) + u'/';
        LoadSettings(state.Settings, state.AppFolder, store);
        for (const auto &[key, value] : presets)
            store.save(App, Section, key, value);
        // Without this second load the presets would be in the store alone, and state.Settings
        // would still hold the first run's values.
        LoadSettings(state.Settings, state.AppFolder, store);
    }

    // The initializers follow the field order of SettingServices. cacheSize is passed along here,
    // so a test with a walker of its own must assign it before open(). Left as constructed, the
    // size shown comes from the files really in the folder.
    SettingServices services() { return {state, store, prompter, file, text, common, cacheSize}; }
    std::unique_ptr<FormSetting> open() { return std::make_unique<FormSetting>(services()); }
    // The dialog once the cache's size is shown.
    std::unique_ptr<FormSetting> openMeasured()
    {
        std::unique_ptr<FormSetting> f = open();
        waitForCacheSize(*f);
        return f;
    }
    static void waitForCacheSize(const FormSetting &f)
    {
        // qWaitFor runs the event loop while it polls, so a result sent to the dialog can arrive
        // during the wait. It gives up after 60000 ms. The failure is recorded but the test goes
        // on, and a label check after it may then fail as well.
        EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.measuringCache(); }, 60000));
    }
    // The fallback text tells a missing key from one stored empty. The file-type and fixed-folder
    // tests expect "", which a missing key would not satisfy.
    QString stored(const QString &key) const { return store.get(App, Section, key, QStringLiteral("<none>")); }
    // The settings file as raw bytes. Comparing two readings shows a change to any value,
    // including ones a test does not name.
    QByteArray hive() const { return test::readAll(dir.path("registry/user.reg")); }
    QString frame() const { return state.AppFolder + "skbk.tmp"; }

    TestDir dir;
    AppState state;
    settings::Store store{dir.path("registry")};
    ui::ScriptedPrompter prompter;
    // Shared with the CommonDialog below, so a test can queue answers and read the recorded
    // requests while the library uses the same object. The library gets a separate prompter, which
    // keeps its messages out of the counts made on prompter.
    std::shared_ptr<ui::ScriptedDialogs> dialogs = std::make_shared<ui::ScriptedDialogs>();
    com::ComPtr<brantel::_File> file{new brantel::File()};
    com::ComPtr<brantel::_qxString> text{new brantel::qxString()};
    com::ComPtr<brantel::_CommonDialog> common{new brantel::CommonDialog(
        {dialogs, std::make_shared<ui::ScriptedPrompter>(), std::make_shared<ui::RecordingItemProperties>(),
         settings::Store(dir.path("library-registry"))})};
    CacheSizeWalk::Walker cacheSize;
};

// What the user does with the file-type box.
void typeFileType(FormSetting &f, const QString &typed)
{
    // The text is put in the box as typed and the button does the rest, so trimming, checking and
    // sorting all run in the dialog's own handler.
    f.fileTypesBox()->setEditText(typed);
    f.button(C::AddFileType)->click();
}

void pickFileType(FormSetting &f, const QString &entry)
{
    // findText matches the whole entry and its case by default, so "*.dwg" does not find "*.DWG".
    // The ASSERT below leaves this helper but not the calling test, which continues with nothing
    // picked.
    const int i = f.fileTypesBox()->findText(entry);
    ASSERT_GE(i, 0) << entry.toStdString();
    f.fileTypesBox()->setCurrentIndex(i);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is sent by
    // hand to reach whatever the dialog does on a pick.
    emit f.fileTypesBox()->activated(i);
}

// ---- The cases the dialog was made for, one table ---------------------------------

TEST(FormSetting, EdgeCases)
{
    // Both functions get the World and the dialog when the case runs, because neither exists while
    // the table is built. act makes the change, and expect looks at what is left.
    struct Case {
        const char *name;
        Presets presets;
        std::function<void(World &, FormSetting &)> act;
        std::function<void(World &, FormSetting &)> expect;
    };
    // The file types the cases below start from (no "*.jpeg" among them).
    const QString types = QStringLiteral("*.tif;*.bmp;*.dwg");
    const auto sorted = [](QStringList list) {
        // The comparison ignores case, as the dialog's list does. With "*.jpeg" added,
        // "*.tif;*.bmp;*.dwg" becomes "*.bmp", "*.dwg", "*.jpeg", "*.tif".
        std::sort(list.begin(), list.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return list;
    };
    // Typing `typed` and pressing "添加" adds `pattern` in its sorted place.
    const auto added = [&](const char *typed, const char *pattern) -> Case {
        // The typed text doubles as the case name, so a failure shows the input. In the table
        // ".JPEG" becomes "*.jpeg" and "  .Tga2  " becomes "*.tga2": blanks go, letters turn lower
        // case and the "*." is supplied. Empty input is accepted too and gives "*.".
        return {typed, {{"FilterFile", types}},
                [typed](World &, FormSetting &f) { typeFileType(f, QString::fromUtf8(typed)); },
                [=](World &w, FormSetting &f) {
                    EXPECT_EQ(f.fileTypes(), sorted(types.split(u';') << QString::fromUtf8(pattern)));
                    EXPECT_TRUE(w.prompter.prompts.isEmpty());
                    EXPECT_TRUE(f.okButton()->isEnabled());
                    // After an addition the box is empty with no entry selected, so the
                    // placeholder shows and the next extension can be typed at once.
                    EXPECT_EQ(f.fileTypesBox()->currentIndex(), -1);
                    EXPECT_EQ(f.fileTypesBox()->currentText(), "");
                    EXPECT_EQ(f.fileTypesBox()->lineEdit()->placeholderText(), "输入要添加的扩展名");
                }};
    };
    // … or refuses it with `message`.
    const auto refused = [&](const char *typed, const char *message) -> Case {
        // Four characters after the dot pass ("jpeg", "tga2") and five do not ("jpeg2"). "DWG"
        // counts as present because it is compared in its finished form, "*.dwg".
        return {typed, {{"FilterFile", types}},
                [typed](World &, FormSetting &f) { typeFileType(f, QString::fromUtf8(typed)); },
                [=](World &w, FormSetting &f) {
                    EXPECT_EQ(f.fileTypes(), sorted(types.split(u';')));
                    // An ASSERT, since the lines below index prompts[0] and would read past the
                    // end of an empty list.
                    ASSERT_EQ(w.prompter.prompts.size(), 1);
                    EXPECT_EQ(w.prompter.prompts[0].text, QString::fromUtf8(message));
                    EXPECT_EQ(w.prompter.prompts[0].title, "提示");
                    EXPECT_EQ(w.prompter.prompts[0].icon, ui::Icon::Exclamation);
                    // A refused entry is no change: the list stays as it was and OK stays
                    // disabled.
                    EXPECT_FALSE(f.okButton()->isEnabled());
                }};
    };
    // The parameters are captured by value because the returned function runs long after this call
    // has ended. A frameSide of 0 leaves the picture's size unchecked, for the cases where no
    // frame is expected.
    const auto okRelists = [](bool relist, bool frameMade, int frameSide = 0) {
        return [=](World &w, FormSetting &f) {
            EXPECT_EQ(f.relistRequested(), relist);
            EXPECT_EQ(QFileInfo::exists(w.frame()), frameMade);
            if (frameSide) {
                // The frame is square and larger than the thumbnail side: the table sets the
                // slider to 110 and expects 130, a margin of 20. With the side left alone it
                // expects 100.
                EXPECT_EQ(QImage(w.frame()).size(), QSize(frameSide, frameSide));
            }
        };
    };
    // OK is enabled by a change; one undone leaves every value as it was.
    const auto thereAndBack = [](FormSetting &f) {
        // The page size starts at 100, so setting 100 alone would emit no change and leave OK
        // disabled. Going to 200 and back enables OK with the starting value in place.
        f.pageSizeSlider()->setValue(200);
        f.pageSizeSlider()->setValue(100);
    };
    const auto thenOk = [](std::function<void(FormSetting &)> change) {
        return [change](World &w, FormSetting &f) {
            // The frame is removed before the change, so one found afterwards was made by this OK
            // and was not there from earlier.
            QFile::remove(w.frame());
            change(f);
            // click() does nothing on a disabled button, so the change passed in has to be one
            // that enables OK.
            f.okButton()->click();
        };
    };

    const std::vector<Case> cases = {
        added(".JPEG", "*.jpeg"),
        added("*.psd", "*.psd"),
        added("", "*."),
        added("  .Tga2  ", "*.tga2"),
        refused("*.jpeg2", "该文件类型不合法!"),
        refused("jpg;png", "该文件类型不合法!"),
        refused("图纸", "该文件类型不合法!"),
        refused("*.dwg", "该文件类型已存在!"),
        refused("DWG", "该文件类型已存在!"),
        {"OK stores the file types in the list's sorted order",
         {{"FilterFile", "*.tif;*.bmp;*.dwg"}},
         [](World &, FormSetting &f) {
             typeFileType(f, "png");
             f.okButton()->click();
         },
         [](World &w, FormSetting &) {
             // The stored text is the list joined with semicolons in its sorted order: "png" typed
             // last lands between "*.dwg" and "*.tif". The settings in memory are expected to
             // match the store.
             EXPECT_EQ(w.stored("FilterFile"), "*.bmp;*.dwg;*.png;*.tif");
             EXPECT_EQ(w.state.Settings.FilterFile, "*.bmp;*.dwg;*.png;*.tif");
         }},
        {"OpenMode 2 shows the fixed folder; browsing waits for a click on its option",
         {{"OpenMode", "2"}, {"OpenFolder", "%fixed%"}},
         [](World &w, FormSetting &f) {
             EXPECT_TRUE(f.openModeOption(2)->isChecked());
             EXPECT_EQ(f.fixedFolderBox()->text(), w.dir.path("fixed/"));
             // Loading mode 2 checks the option without a click, and it is the click that enables
             // browsing. OK is disabled too, because loading this value is not a change.
             EXPECT_FALSE(f.button(C::BrowseFixedFolder)->isEnabled());
             EXPECT_FALSE(f.okButton()->isEnabled());
             // Browsing elsewhere shows that folder; the option's click shows
             // the stored one again.
             f.openModeOption(2)->click();
             // The answer must be queued before the click, which runs the scripted dialog to its
             // end. The folder is given without a final slash, and the box shows it with one.
             w.dialogs->folders.push_back(w.dir.path("other"));
             f.button(C::BrowseFixedFolder)->click();
             EXPECT_EQ(f.fixedFolderBox()->text(), w.dir.path("other/"));
             f.openModeOption(0)->click();
             EXPECT_FALSE(f.button(C::BrowseFixedFolder)->isEnabled());
             EXPECT_FALSE(f.fixedFolderBox()->isEnabled());
             f.openModeOption(2)->click();
         },
         [](World &w, FormSetting &f) {
             EXPECT_TRUE(f.button(C::BrowseFixedFolder)->isEnabled());
             EXPECT_TRUE(f.fixedFolderBox()->isEnabled());
             EXPECT_EQ(f.fixedFolderBox()->text(), w.dir.path("fixed/"));
             EXPECT_TRUE(f.okButton()->isEnabled());
         }},
        {"OK with the background ticked makes the frame and lists again, nothing changed",
         {},
         thenOk(thereAndBack),
         okRelists(true, true, 100)},
        {"OK with the background ticked makes the frame at the new side",
         {},
         thenOk([](FormSetting &f) { f.thumbSideSlider()->setValue(110); }),
         okRelists(true, true, 130)},
        {"OK with the background off and nothing changed lists nothing",
         {{"ThumbBack", "0"}},
         thenOk(thereAndBack),
         okRelists(false, false)},
        {"OK with the background off lists again for another page size",
         {{"ThumbBack", "0"}},
         thenOk([](FormSetting &f) { f.pageSizeSlider()->setValue(200); }),
         okRelists(true, false)},
        {"OK with the background off lists again for another side",
         {{"ThumbBack", "0"}},
         thenOk([](FormSetting &f) { f.thumbSideSlider()->setValue(50); }),
         okRelists(true, false)},
        {"OK with the background turned off lists again",
         {},
         thenOk([](FormSetting &f) { f.thumbBackCheck()->click(); }),
         okRelists(true, false)},
        {"退出 after changes stores nothing",
         {{"OpenMode", "2"}, {"OpenFolder", "%fixed%"}, {"DwgProc", "%program%"}},
         [](World &w, FormSetting &f) {
             // Both snapshots are taken after the dialog has loaded and before the first change.
             // The check for emptiness matters: two empty readings would compare equal and prove
             // nothing.
             const QByteArray before = w.hive();
             const UserSettings settings = w.state.Settings;
             ASSERT_FALSE(before.isEmpty());
             f.openModeOption(0)->click();
             f.thumbSideSlider()->setValue(130);
             f.pageSizeSlider()->setValue(25);
             f.thumbBackCheck()->click();
             f.thumbChangeCheck()->click();
             f.button(C::ClearProgram)->click();
             w.dialogs->folders.push_back(w.dir.path("other"));
             f.button(C::BrowseCacheFolder)->click();
             pickFileType(f, "*.dwg");
             f.button(C::DeleteFileType)->click();
             typeFileType(f, "psd");
             // Confirms that the changes above registered with the dialog. Otherwise an unchanged
             // store after quitting would say nothing about discarding them.
             ASSERT_TRUE(f.okButton()->isEnabled());
             f.quitButton()->click();
             EXPECT_EQ(w.hive(), before);
             EXPECT_EQ(w.state.Settings.ThumbWidth, settings.ThumbWidth);
             EXPECT_EQ(w.state.Settings.FilterFile, settings.FilterFile);
             EXPECT_EQ(w.state.Settings.DwgProc, settings.DwgProc);
             EXPECT_EQ(w.state.Settings.OpenMode, StartFolderMode::FixedFolder);
         },
         [](World &, FormSetting &f) {
             EXPECT_EQ(f.result(), QDialog::Rejected);
             EXPECT_FALSE(f.relistRequested());
         }},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, store and scripted answers, so nothing carries over. The
        // presets are not given to the constructor because two of them name paths inside this
        // World's folder, which are known only once it exists.
        World w;
        // Folders and programs that exist, made in the case's own folder.
        for (auto [key, value] : c.presets) {
            // The loop copies each pair, so replacing the placeholder changes the copy and leaves
            // the table as written.
            if (value == "%fixed%")
                value = w.dir.mkdir("fixed");
            else if (value == "%program%")
                value = w.dir.write("bin/viewer", "#!/bin/sh\n");
            w.store.save(App, Section, key, value);
        }
        // The presets were saved after the constructor's loads, so the settings have to be read
        // again before the dialog opens.
        LoadSettings(w.state.Settings, w.state.AppFolder, w.store);
        const std::unique_ptr<FormSetting> f = w.open();
        c.act(w, *f);
        c.expect(w, *f);
    }
}

// ---- Load ---------------------------------------------------------------------------

TEST(FormSetting, LoadShowsTheSettings)
{
    // The values differ from the first run's, so a control left at its default would be noticed.
    // The file types mix letter case and are out of order, to show that loading sorts them and
    // keeps "*.DWG" as written.
    World w(Presets{{"ThumbWidth", "120"}, {"PageSize", "75"}, {"ThumbChange", "1"}, {"FilterFile", "*.png;*.DWG;*.bmp"}});
    const std::unique_ptr<FormSetting> f = w.open();
    EXPECT_EQ(f->windowTitle(), "设置");
    EXPECT_EQ(f->size(), QSize(417, 263));
    EXPECT_EQ(f->tabs()->currentIndex(), 0);
    const QStringList tabs{"文件夹", "缩略图", "外部程序", "浏览缓存", "文件过滤", "分页显示"};
    ASSERT_EQ(f->tabs()->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(f->tabs()->tabText(i), tabs[i]);

    EXPECT_TRUE(f->openModeOption(1)->isChecked());  // the first run's desktop
    EXPECT_EQ(f->thumbSideSlider()->value(), 120);
    EXPECT_EQ(f->sliderValueLabel(0)->text(), "缩略图边长: 120");
    EXPECT_EQ(f->pageSizeSlider()->value(), 75);
    EXPECT_EQ(f->sliderValueLabel(2)->text(), "每页显示缩略图个数: 75");
    EXPECT_EQ(f->cacheFolderBox()->text(), w.state.AppFolder + "ImageThumb/");
    EXPECT_TRUE(f->thumbBackCheck()->isChecked());
    EXPECT_TRUE(f->thumbChangeCheck()->isChecked());
    // Sorted without regard to case, nothing selected.
    EXPECT_EQ(f->fileTypes(), QStringList({"*.bmp", "*.DWG", "*.png"}));
    EXPECT_EQ(f->fileTypesBox()->currentIndex(), -1);
    EXPECT_FALSE(f->button(C::DeleteFileType)->isEnabled());
    // No wait is needed here: the cache folder does not exist yet, and the label reads 0 KB at
    // once.
    EXPECT_EQ(f->cacheSizeLabel()->text(), "当前图像缓存大小: 0 KB");
    // Ticking the regeneration box at load counts as a click on it.
    EXPECT_TRUE(f->okButton()->isEnabled());

    // The size of everything below the cache folder.
    World sized;
    const QString root = sized.state.Settings.ThumbFolder;
    // write() takes a path relative to the test folder, so the leading part of the absolute cache
    // path is cut off. The file lies one folder below the root, which makes the 3000 bytes count
    // only if the walk goes into subfolders.
    sized.dir.write(root.mid(sized.dir.path().size()) + "#a#/1#2006-12-27 93015#a.dwg#1#80.bmp", QByteArray(3000, 'x'));
    const std::unique_ptr<FormSetting> g = sized.openMeasured();
    bool useKB = false;
    // The expected text comes from the same library function, so this checks the number of bytes
    // measured and leaves the formatting to the library.
    EXPECT_EQ(g->cacheSizeLabel()->text(), "当前图像缓存大小: " + sized.file->FileSize2String(com::Currency::fromUnits(3000), useKB));
    EXPECT_FALSE(g->okButton()->isEnabled()) << "every box as designed";
}

// ---- The controls and OK ----------------------------------------------------------------

TEST(FormSetting, WhichChangesEnableOk)
{
    // enables is what OK should be after act, starting from a dialog where it is disabled.
    struct Case {
        const char *name;
        std::function<void(World &, FormSetting &)> act;
        bool enables;
    };
    // The rows for cancelled dialogs queue no answer, so the scripted dialog has nothing to return
    // and the dialog's values stay as they are.
    const Case cases[] = {
        {"an option", [](World &, FormSetting &f) { f.openModeOption(0)->click(); }, true},
        {"the side", [](World &, FormSetting &f) { f.thumbSideSlider()->setValue(90); }, true},
        {"the page size", [](World &, FormSetting &f) { f.pageSizeSlider()->setValue(150); }, true},
        {"the background", [](World &, FormSetting &f) { f.thumbBackCheck()->click(); }, true},
        {"the regeneration", [](World &, FormSetting &f) { f.thumbChangeCheck()->click(); }, true},
        {"默认", [](World &, FormSetting &f) { f.button(C::DefaultFileTypes)->click(); }, true},
        {"清除 over a program",
         [](World &, FormSetting &f) {
             f.programBox()->setText("/usr/bin/viewer");
             f.button(C::ClearProgram)->click();
             EXPECT_EQ(f.programBox()->text(), "");
         },
         true},
        {"清除 over blanks",
         [](World &, FormSetting &f) {
             // Blanks are wiped from the box, but they count as no program, so clearing them is
             // not a change.
             f.programBox()->setText("   ");
             f.button(C::ClearProgram)->click();
             EXPECT_EQ(f.programBox()->text(), "");
         },
         false},
        {"a file type picked", [](World &, FormSetting &f) { pickFileType(f, "*.gif"); }, false},
        {"a tab", [](World &, FormSetting &f) { f.tabs()->setCurrentIndex(4); }, false},
        {"a cancelled folder dialog", [](World &, FormSetting &f) { f.button(C::BrowseCacheFolder)->click(); }, false},
        {"a cancelled program dialog", [](World &, FormSetting &f) { f.button(C::BrowseProgram)->click(); }, false},
        {"删除 with nothing picked",
         [](World &, FormSetting &f) {
             // The button is disabled while nothing is picked and would ignore the click. Enabling
             // it by hand lets the click reach the handler, which must cope with no selection.
             f.button(C::DeleteFileType)->setEnabled(true);
             f.button(C::DeleteFileType)->click();
         },
         false},
        {"emptying the cache",
         [](World &w, FormSetting &f) {
             // Emptying the cache takes effect as soon as the question is answered and leaves no
             // setting waiting for OK, hence the expected false.
             w.prompter.answers.push_back(ui::Answer::Ok);
             f.button(C::ClearCache)->click();
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        const std::unique_ptr<FormSetting> f = w.open();
        // The starting point has to hold for the rows that expect false as much as for the others:
        // an OK enabled by loading would make the result meaningless.
        ASSERT_FALSE(f->okButton()->isEnabled());
        c.act(w, *f);
        EXPECT_EQ(f->okButton()->isEnabled(), c.enables);
    }
}

TEST(FormSetting, PickingAndDeletingFileTypes)
{
    World w(Presets{{"FilterFile", "*.bmp;*.dwg;*.gif"}});
    const std::unique_ptr<FormSetting> f = w.open();
    pickFileType(*f, "*.dwg");
    EXPECT_TRUE(f->button(C::DeleteFileType)->isEnabled());
    // Typing over the picked entry leaves nothing picked.
    f->fileTypesBox()->setEditText("*.dw");
    // "*.dw" matches no entry, so the earlier pick of "*.dwg" must not be used: the list keeps its
    // three types and OK stays disabled.
    f->button(C::DeleteFileType)->click();
    EXPECT_EQ(f->fileTypes(), QStringList({"*.bmp", "*.dwg", "*.gif"}));
    EXPECT_FALSE(f->okButton()->isEnabled());

    pickFileType(*f, "*.dwg");
    f->button(C::DeleteFileType)->click();
    EXPECT_EQ(f->fileTypes(), QStringList({"*.bmp", "*.gif"}));
    EXPECT_EQ(f->fileTypesBox()->currentText(), "");
    EXPECT_TRUE(f->okButton()->isEnabled());

    f->button(C::DefaultFileTypes)->click();
    QStringList sorted = defaultFilterFile().split(u';');
    // This sort compares by character code, while the dialog ignores case. The two orders agree as
    // long as the default patterns are made of lower-case letters and digits; an upper-case
    // default would need the comparison used in EdgeCases.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(f->fileTypes(), sorted);
}

TEST(FormSetting, EveryFileTypeDeletedStoresTheEmptyListWhichTheNextStartReadsAsTheDefault)
{
    World w(Presets{{"FilterFile", "*.bmp;*.dwg"}});
    const std::unique_ptr<FormSetting> f = w.open();
    for (const QString &entry : f->fileTypes()) {
        // Every entry is picked anew, since a deletion leaves the box empty with nothing selected.
        pickFileType(*f, entry);
        f->button(C::DeleteFileType)->click();
    }
    ASSERT_TRUE(f->fileTypes().isEmpty());
    f->okButton()->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(w.prompter.prompts.isEmpty());
    EXPECT_EQ(w.stored("FilterFile"), "");
    EXPECT_EQ(w.state.Settings.FilterFile, "");
    // The other values were stored after it.
    EXPECT_EQ(w.stored("PageSize"), "100");

    UserSettings next;
    LoadSettings(next, w.state.AppFolder, w.store);
    EXPECT_EQ(next.FilterFile, defaultFilterFile());
}

TEST(FormSetting, OkStoresEveryValueOfTheDialog)
{
    World w;
    const QString program = w.dir.write("bin/viewer", "#!/bin/sh\n");
    // The owner's run permission is added to the file just written, so that the chosen path is
    // that of a program that can be run.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const std::unique_ptr<FormSetting> f = w.open();

    // The option is clicked first because the fixed folder's browse button is disabled until then.
    f->openModeOption(2)->click();
    w.dialogs->folders.push_back(w.dir.path("fixed"));
    f->button(C::BrowseFixedFolder)->click();
    w.dialogs->folders.push_back(w.dir.path("cache"));
    f->button(C::BrowseCacheFolder)->click();
    w.dialogs->files.push_back({{program}, 0});
    f->button(C::BrowseProgram)->click();
    f->thumbSideSlider()->setValue(60);
    f->pageSizeSlider()->setValue(250);
    f->thumbBackCheck()->click();
    f->thumbChangeCheck()->click();
    f->okButton()->click();

    const UserSettings &s = w.state.Settings;
    EXPECT_EQ(s.OpenMode, StartFolderMode::FixedFolder);
    EXPECT_EQ(s.OpenFolder, w.dir.path("fixed/"));
    EXPECT_EQ(s.ThumbFolder, w.dir.path("cache/"));
    EXPECT_EQ(s.DwgProc, program);
    EXPECT_EQ(s.ThumbWidth, 60);
    EXPECT_EQ(s.PageSize, 250);
    EXPECT_FALSE(s.ThumbBack);
    EXPECT_TRUE(s.ThumbChange);
    // The same values as the store keeps them, all as text: the mode by its number, the boxes as
    // "0" or "1" and the sliders in decimal.
    const QList<QPair<QString, QString>> stored{
        {"OpenMode", "2"},   {"OpenFolder", w.dir.path("fixed/")}, {"ThumbFolder", w.dir.path("cache/")},
        {"ThumbWidth", "60"}, {"ThumbBack", "0"},                   {"ThumbChange", "1"},
        {"PageSize", "250"}, {"DwgProc", program},
    };
    for (const auto &[key, value] : stored)
        EXPECT_EQ(w.stored(key), value) << key.toStdString();
    EXPECT_TRUE(f->relistRequested());

    // The dialogs as they were asked for.
    ASSERT_EQ(w.dialogs->requests.size(), 3);
    EXPECT_EQ(w.dialogs->requests[0].title, "请选择文件夹");
    EXPECT_EQ(w.dialogs->requests[1].title, "请选择存放图像缓存的文件夹");
    const ui::FileRequest &open = w.dialogs->requests[2];
    EXPECT_EQ(open.title, "指定外部打开程序");
    EXPECT_FALSE(open.multiple);
    ASSERT_EQ(open.filters.size(), 1);
    EXPECT_EQ(open.filters[0].description, "所有程序");
    EXPECT_TRUE(open.filters[0].programs);

    // A fixed folder is stored only with its option.
    World other;
    const std::unique_ptr<FormSetting> g = other.open();
    g->openModeOption(0)->click();
    g->okButton()->click();
    EXPECT_EQ(other.stored("OpenMode"), "0");
    // Mode 0 leaves the folder as the first run stored it: present and empty.
    EXPECT_EQ(other.stored("OpenFolder"), "");
}

TEST(FormSetting, EmptyingTheCacheKeepsWhatTheCacheDidNotMake)
{
    World w;
    const QString root = w.state.Settings.ThumbFolder;
    const ThumbnailCache cache(root, true, 80);
    const QString folder = cache.folderFor(w.dir.path("drawings/"));
    ASSERT_TRUE(ThumbnailCache::ensureFolder(folder));
    // The name is built by the cache's own class from the same root, which is how the file comes
    // to be one the cache made. Its content is 5000 plain bytes and no picture, so being removed
    // cannot depend on the content.
    const QString bitmap = cache.fileFor(folder, 10, QDateTime::currentDateTime(), "a.dwg");
    ASSERT_TRUE(ThumbnailCache::storeBytes(QByteArray(5000, 'b'), bitmap));
    const QString mine = w.dir.write(root.mid(w.dir.path().size()) + "mine.txt", QByteArray(2000, 'm'));
    const std::unique_ptr<FormSetting> f = w.open();
    // The box shows another folder: the cache in use is emptied.
    f->cacheFolderBox()->setText(w.dir.mkdir("other"));

    // The refusal is tried first: the bitmap must still be there for the second attempt to remove.
    // The later checks read prompts[1], the question answered with OK.
    w.prompter.answers.push_back(ui::Answer::Cancel);
    f->button(C::ClearCache)->click();
    EXPECT_TRUE(QFileInfo::exists(bitmap));

    w.prompter.answers.push_back(ui::Answer::Ok);
    f->button(C::ClearCache)->click();
    ASSERT_EQ(w.prompter.prompts.size(), 2);
    EXPECT_EQ(w.prompter.prompts[1].text, "确定要清空图像缓存文件吗?");
    EXPECT_EQ(w.prompter.prompts[1].title, "");
    EXPECT_EQ(w.prompter.prompts[1].icon, ui::Icon::None);
    EXPECT_EQ(w.prompter.prompts[1].buttons, ui::Buttons::OkCancel);
    EXPECT_FALSE(QFileInfo::exists(bitmap));
    EXPECT_EQ(test::readAll(mine).size(), 2000);
    // The root stays, since the user's file is still in it.
    EXPECT_TRUE(QFileInfo(root).isDir());
    // The size is measured again after emptying, apart from the click, so the label is read only
    // when that walk has ended. Of 7000 bytes the 2000 of mine.txt remain.
    World::waitForCacheSize(*f);
    bool useKB = false;
    EXPECT_EQ(f->cacheSizeLabel()->text(), "当前图像缓存大小: " + w.file->FileSize2String(com::Currency::fromUnits(2000), useKB));
}

// Folders and a program picked with GBK names show as the user reads them,
// and OK stores the picked paths themselves, bytes kept.
TEST(FormSetting, PickedGbkPathsShowDecodedAndAreStoredByTheirBytes)
{
    World w;
    // toText carries the raw GBK bytes in a QString, and encodeName gives the same bytes back. The
    // names can thus pass through Qt's text interfaces without being converted to UTF-8.
    const QString gbkTest = filenames::toText(test::kGbkTest);
    const QString gbkChina = filenames::toText(test::kGbkChina);
    const QString program = w.dir.write(gbkChina + "/" + gbkTest, "#!/bin/sh\n");
    ::chmod(filenames::encodeName(program).constData(), 0755);
    const std::unique_ptr<FormSetting> f = w.open();
    f->openModeOption(2)->click();
    // mkdir returns the path with a slash at the end. It is cut off to hand over a plain folder
    // path, and the stored value is expected to have the slash again.
    w.dialogs->folders.push_back(w.dir.mkdir(gbkTest).chopped(1));
    f->button(C::BrowseFixedFolder)->click();
    w.dialogs->folders.push_back(w.dir.mkdir(gbkChina).chopped(1));
    f->button(C::BrowseCacheFolder)->click();
    w.dialogs->files.push_back({{program}, 0});
    f->button(C::BrowseProgram)->click();
    // The box shows the readable name while the settings keep the bytes, so the two are checked in
    // different ways: text here, encoded names after OK.
    EXPECT_TRUE(f->cacheFolderBox()->text().endsWith(QStringLiteral("/中国/")))
        << f->cacheFolderBox()->text().toStdString();
    EXPECT_TRUE(f->programBox()->text().endsWith(QStringLiteral("/中国/测试")));
    f->okButton()->click();
    const UserSettings &s = w.state.Settings;
    // Both sides are compared as encoded file names, because a decoded name could look right and
    // yet point to no existing file.
    EXPECT_EQ(filenames::encodeName(s.OpenFolder), filenames::encodeName(w.dir.path(gbkTest + "/")));
    EXPECT_EQ(filenames::encodeName(s.ThumbFolder), filenames::encodeName(w.dir.path(gbkChina + "/")));
    EXPECT_EQ(filenames::encodeName(s.DwgProc), filenames::encodeName(program));
}

// 外部程序 → 浏览.. through the library's real open dialog: the folders 测试,
// 目标 and 中国, named in GBK bytes beside their U+FFFD decoys, are in its
// tree; a program kept in one is listed (a file that may not run is not)
// and chosen by its bytes.
TEST(FormSetting, TheProgramDialogOffersGbkFoldersAndAProgramKeptThere)
{
    test::ModalWatchdog watchdog;
    World w;
    // This path is kept as bytes and ends in a slash, so the raw names can be appended to it
    // directly for the system calls.
    const QByteArray programs = filenames::encodeName(w.dir.mkdir("programs"));
    const QByteArray kGbkTarget("\xC4\xBF\xB1\xEA"); // 目标
    for (const QByteArray &name : {test::kGbkTest, kGbkTarget, test::kGbkChina}) {
        ASSERT_EQ(::mkdir((programs + name).constData(), 0755), 0);
        ASSERT_EQ(::mkdir(test::decoyOf(programs + name).constData(), 0755), 0);
    }
    const QByteArray program = programs + test::kGbkTest + "/viewer";
    // Three files tell the outcomes apart: viewer may be run and should be listed, readme is
    // written without that permission, and the decoy folder holds a program named decoy. Opening
    // the wrong folder would therefore list "decoy" instead of "viewer".
    test::writeBytes(program, "#!/bin/sh\n", 0755);
    test::writeBytes(programs + test::kGbkTest + "/readme", "words");
    test::writeBytes(test::decoyOf(programs + test::kGbkTest) + "/decoy", "#!/bin/sh\n", 0755);
    // The library's open dialog starts where it was used last.
    settings::Store library(w.dir.path("real-library-registry"));
    library.save("Torvane软件", "BrantelLib", "ShowOpen.InitialDir", filenames::toText(programs));
    SettingServices services = w.services();
    // Only the dialogs are replaced: this library object opens real windows, while the settings,
    // store and prompter are still the World's.
    services.dialogs = com::ComPtr<brantel::_CommonDialog>(new brantel::CommonDialog(
        {std::make_shared<ui::StandardDialogs>(), std::make_shared<ui::ScriptedPrompter>(),
         std::make_shared<ui::RecordingItemProperties>(), library}));
    const std::unique_ptr<FormSetting> f = std::make_unique<FormSetting>(services);

    QStringList folders, listed;
    QString title;
    // Registered before the click, because the click does not return until the modal dialog is
    // closed. The function runs while the dialog is open and fills the locals by reference; they
    // are checked once the click is over.
    test::inNextModal<ui::FilePicker>([&](ui::FilePicker *dialog) {
        title = dialog->windowTitle();
        QTreeView *tree = dialog->folderView()->treeView();
        // The tree starts on the folder saved as ShowOpen.InitialDir, so its child rows are the
        // three GBK folders and their decoys.
        const QModelIndex here = tree->currentIndex();
        QModelIndex gbk;
        for (int row = 0; row < tree->model()->rowCount(here); ++row) {
            const QModelIndex i = tree->model()->index(row, 0, here);
            folders << i.data().toString();
            if (i.data().toString() == "测试")
                gbk = i;
        }
        if (gbk.isValid())
            tree->setCurrentIndex(gbk); // the user clicks 测试
        for (int row = 0; row < dialog->files()->rowCount(); ++row)
            listed << dialog->files()->index(row).data().toString();
        // The files are read after the move to 测试, and row 0 is the one entry expected there.
        // Accepting closes the dialog and lets the click below return.
        dialog->fileList()->setCurrentIndex(dialog->files()->index(0));
        dialog->acceptButton()->click();
    });
    f->button(C::BrowseProgram)->click();
    EXPECT_EQ(title, "指定外部打开程序");
    for (const char *name : {"测试", "目标", "中国"})
        EXPECT_TRUE(folders.contains(QString::fromUtf8(name))) << name << " in " << folders.join(' ').toStdString();
    EXPECT_EQ(listed, QStringList({"viewer"}));
    EXPECT_TRUE(f->programBox()->text().endsWith("/programs/测试/viewer")) << f->programBox()->text().toStdString();
    f->okButton()->click();
    // The displayed path is decoded, so the stored one is compared byte for byte with the file
    // created above.
    EXPECT_EQ(filenames::encodeName(w.state.Settings.DwgProc), program);
}

// A cache of GBK-named folders and drawings is emptied like any other, and
// the size shown is what the folder holds afterwards (a file of the user's
// own), not what it held before; emptied whole, it reads as the dialog
// reads a cache that is not there.
TEST(FormSetting, EmptyingACacheOfGbkNamesShowsTheSizeMeasuredAgain)
{
    bool useKB = false;
    // With 2000 bytes of the user's own, the label goes from 7000 bytes to 2000. With 0 it goes
    // from 5000 to the fixed text "0 KB", which is not formatted by the library.
    for (const qint64 own : {qint64(2000), qint64(0)}) {
        SCOPED_TRACE(own);
        World w;
        const QString root = w.state.Settings.ThumbFolder;
        const ThumbnailCache cache(root, true, 80);
        const QString gbk = filenames::toText(test::kGbkTest);
        const QString folder = cache.folderFor(w.dir.path(gbk + "/"));
        ASSERT_TRUE(ThumbnailCache::ensureFolder(folder));
        const QString bitmap = cache.fileFor(folder, 10, QDateTime::currentDateTime(), gbk + ".dwg");
        ASSERT_TRUE(ThumbnailCache::storeBytes(QByteArray(5000, 'b'), bitmap));
        if (own > 0)
            w.dir.write(root.mid(w.dir.path().size()) + "mine.txt", QByteArray(own, 'm'));
        const std::unique_ptr<FormSetting> f = w.open();
        World::waitForCacheSize(*f);
        EXPECT_EQ(f->cacheSizeLabel()->text(),
                  "当前图像缓存大小: " + w.file->FileSize2String(com::Currency::fromUnits(5000 + own), useKB));

        w.prompter.answers.push_back(ui::Answer::Ok);
        f->button(C::ClearCache)->click();
        // Existence is tested on the encoded name, so the check concerns the very bytes of the GBK
        // file name.
        EXPECT_FALSE(test::there(filenames::encodeName(bitmap)));
        // Waiting both before and after emptying keeps the two measurements apart; the first
        // result cannot be taken for the second.
        World::waitForCacheSize(*f);
        EXPECT_EQ(f->cacheSizeLabel()->text(),
                  "当前图像缓存大小: "
                      + (own > 0 ? w.file->FileSize2String(com::Currency::fromUnits(own), useKB) : QStringLiteral("0 KB")));
    }
}

// The dialog is there at once, whatever the cache folder holds: its size is
// filled in when the walk of the folder ends, and a dialog closed before
// then stops the walk.
TEST(FormSetting, OpensBeforeTheCacheWalkEndsAndFillsTheSizeInAfter)
{
    World w;
    // The folder has to exist for a walk to begin; without it the label would read 0 KB straight
    // away.
    ASSERT_TRUE(QDir().mkpath(w.state.Settings.ThumbFolder));
    std::mutex mutex;
    // condition_variable_any is the standard condition variable whose wait accepts a stop token.
    // These locals are declared ahead of the dialogs, so they are still alive while a dialog being
    // destroyed stops its walk.
    std::condition_variable_any released;
    bool release = false;
    int walks = 0;
    QStringList walked;
    // Stands in for the real walk and runs beside the test's thread. It blocks until the test
    // releases it or the dialog asks it to stop, so the test decides when measuring ends. A
    // stopped walk returns no size; a released one returns 5000.
    w.cacheSize = [&](const QString &folder, std::stop_token stop) -> std::optional<qint64> {
        std::unique_lock lock(mutex);
        ++walks;
        walked << folder;
        released.wait(lock, stop, [&] { return release; });
        if (stop.stop_requested())
            return std::nullopt;
        return 5000;
    };
    {
        // Closed while its walk goes on: the walk is told to stop.
        const std::unique_ptr<FormSetting> f = w.open();
        EXPECT_TRUE(f->measuringCache());
    }
    const std::unique_ptr<FormSetting> f = w.open();
    f->show();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->measuringCache());
    EXPECT_EQ(f->cacheSizeLabel()->text(), "当前图像缓存大小: 正在计算...");
    // Handling the pending events must not fill in a size, since the walk is still held back.
    QApplication::processEvents();
    EXPECT_EQ(f->cacheSizeLabel()->text(), "当前图像缓存大小: 正在计算...");
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so a walk that has just found it false and is about to sleep cannot
        // miss the notification. The lock is given up before notify_all, letting the woken walk go
        // on at once.
        release = true;
    }
    released.notify_all();
    World::waitForCacheSize(*f);
    bool useKB = false;
    EXPECT_EQ(f->cacheSizeLabel()->text(), "当前图像缓存大小: " + w.file->FileSize2String(com::Currency::fromUnits(5000), useKB));
    // The walks write these counters from their own thread, so they are read under the lock. Two
    // are expected, one for the dialog closed early and one for this one. The lock is declared
    // after the dialog and so is released before the dialog is destroyed.
    std::lock_guard lock(mutex);
    EXPECT_EQ(walks, 2);
    EXPECT_EQ(walked.last(), w.state.Settings.ThumbFolder);
}

} // namespace
} // namespace sketra
