// SPDX-License-Identifier: MIT
// The main window's settings: first run, repairs when read, and the start
// folder, over a store in a scratch folder.

#include "main/app/usersettings.h"

#include "platform/com/error.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using sketra::UserSettings;
using sketra::Setting;
using sketra::settingText;
using sketra::settingKey;

const QString App = QStringLiteral("Halvik");
const QString Section = QStringLiteral("Sketra");

// Each test gets a new fixture, so it starts with an empty store. Members are initialised in the
// order they are declared: dir must stay above app and store, which take their paths from it.
class UserSettingsTest : public ::testing::Test {
protected:
    QString stored(const QString &key) const { return store.get(App, Section, key, QStringLiteral("<none>")); }
    // A failed assertion here leaves only this helper; the calling test is marked as failed but
    // runs on.
    void put(const QString &key, const QString &value) { ASSERT_TRUE(store.save(App, Section, key, value)); }

    sketra::test::TestDir dir;
    const QString app = dir.path("app/");
    settings::Store store{dir.path("registry")};
    UserSettings settings;
};

struct FirstRun { Setting setting; QString value; };

// The rows stand in the order in which the first run writes its keys, because the test compares
// them with the store by position. A new setting needs its row at the matching place.
QList<FirstRun> firstRunValues(const QString &appFolder)
{
    return {
        {Setting::OpenMode, "1"},
        {Setting::LastFolder, ""},
        {Setting::OpenFolder, ""},
        {Setting::FilterMode, "0"},
        {Setting::FilterFile, sketra::defaultFilterFile()},
        {Setting::PreWidth, "3400"},
        {Setting::ThumbFolder, appFolder + "ImageThumb/"},
        {Setting::ThumbWidth, "80"},
        {Setting::ThumbBack, "1"},
        {Setting::ThumbChange, "0"},
        {Setting::PageSize, "100"},
        {Setting::DwgProc, ""},
        {Setting::Toolbar, "1"},
        {Setting::Statusbar, "1"},
        {Setting::PreWindow, "1"},
    };
}

TEST_F(UserSettingsTest, AnEmptyStoreGetsEveryFirstRunValueStoredInOrder)
{
    sketra::LoadSettings(settings, app, store);

    const QList<FirstRun> expected = firstRunValues(app);
    const auto all = store.all(App, Section);
    // Equal sizes must be certain before the loop, which indexes both lists with the same i.
    ASSERT_EQ(all.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(settingKey(expected[i].setting).toStdString());
        EXPECT_EQ(settingText(settings, expected[i].setting), expected[i].value);
        EXPECT_EQ(all[i].first, settingKey(expected[i].setting));
        EXPECT_EQ(all[i].second, expected[i].value);
    }
    // The expected row takes its text from defaultFilterFile() too, so the loop would accept any
    // text there. These two checks pin down its start and its end.
    EXPECT_TRUE(sketra::defaultFilterFile().startsWith("*.dwg;*.dxf;*.sld;"));
    EXPECT_TRUE(sketra::defaultFilterFile().endsWith(";*.pcx;*.jpeg;*.tiff"));
}

// No OpenMode is stored here, and that alone makes the load a first run: a valid PageSize of 50
// still becomes 100, in memory and in the store.
TEST_F(UserSettingsTest, AnEmptyOpenModeIsAFirstRunThatOverwritesTheOtherKeys)
{
    put("PageSize", "50");
    put("Toolbar", "0");
    put("Maxb", "1");  // the viewer's: not the main window's to touch
    sketra::LoadSettings(settings, app, store);
    EXPECT_EQ(settings.PageSize, 100);
    EXPECT_EQ(stored("PageSize"), "100");
    EXPECT_EQ(stored("Toolbar"), "1");
    EXPECT_EQ(stored("Maxb"), "1");
}

// A stored OpenMode rules out the first run. Missing keys then get their defaults in memory, and
// FilterMode differs from the first run's "0". The store ends with two entries, OpenMode and the
// empty DwgProc that the load adds.
TEST_F(UserSettingsTest, OnlyOpenModeStoredRepairsInMemoryAndStoresOnlyDwgProc)
{
    put("OpenMode", "1");
    sketra::LoadSettings(settings, app, store);

    // Not the first run's previewable files: DWG files only.
    EXPECT_EQ(settings.FilterMode, sketra::FileFilter::Drawings);
    EXPECT_EQ(settings.FilterFile, sketra::defaultFilterFile());
    EXPECT_EQ(settings.PreWidth, 3400);
    EXPECT_EQ(settings.ThumbFolder, app + "ImageThumb/");
    EXPECT_EQ(settings.ThumbWidth, 80);
    EXPECT_EQ(settings.PageSize, 100);
    EXPECT_TRUE(settings.ThumbBack);
    EXPECT_FALSE(settings.ThumbChange);
    EXPECT_TRUE(settings.Toolbar);
    EXPECT_TRUE(settings.Statusbar);
    EXPECT_TRUE(settings.PreWindow);
    EXPECT_EQ(settings.DwgProc, "");

    const auto all = store.all(App, Section);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1].first, "DwgProc");
    EXPECT_EQ(all[1].second, "");
}

TEST_F(UserSettingsTest, DamagedValuesAreRepairedInMemoryOnly)
{
    // Each row gives the stored text and the text of the value in memory after loading. What
    // happens out of range depends on the setting: PreWidth 9000 is cut to its upper limit of
    // 6000, while ThumbWidth 131 falls back to the default of 80. Rounding comes before the range
    // check, so 39.5 becomes 40 and is kept, but 130.6 becomes 131 and gives 80.
    struct Case { Setting setting; QString stored, expected; };
    // clang-format off
    const QList<Case> cases = {
        {Setting::FilterMode,  "",      "1"},
        {Setting::FilterMode,  "2",     "2"},
        {Setting::FilterMode,  "7",     "7"},
        {Setting::FilterFile,  "",      sketra::defaultFilterFile()},
        {Setting::FilterFile,  "*.x",   "*.x"},
        {Setting::PreWidth,    "9000",  "6000"},
        {Setting::PreWidth,    "6000",  "6000"},
        {Setting::PreWidth,    "6000.6","6000"},
        {Setting::PreWidth,    "abc",   "3400"},
        {Setting::PreWidth,    "",      "3400"},
        {Setting::PreWidth,    "-100",  "-100"},
        {Setting::PreWidth,    "2500",  "2500"},
        {Setting::PreWidth,    "99999", "6000"},
        // Beyond the 16-bit range the width could not reach the splitter.
        {Setting::PreWidth,    "-99999","3400"},
        {Setting::ThumbFolder, "",      "<app>ImageThumb/"},
        {Setting::ThumbFolder, "/c/",   "/c/"},
        {Setting::ThumbWidth,  "130",   "130"},
        {Setting::ThumbWidth,  "40",    "40"},
        {Setting::ThumbWidth,  "90",    "90"},
        {Setting::ThumbWidth,  "131",   "80"},
        {Setting::ThumbWidth,  "39",    "80"},
        {Setting::ThumbWidth,  "",      "80"},
        {Setting::ThumbWidth,  "big",   "80"},
        {Setting::ThumbWidth,  "1e300", "80"},
        {Setting::PageSize,    "300",   "300"},
        {Setting::PageSize,    "25",    "25"},
        {Setting::PageSize,    "301",   "100"},
        {Setting::PageSize,    "24",    "100"},
        // Other spellings of a number are that number, rounded as Basic
        // rounds; out of range once rounded, the default.
        {Setting::ThumbWidth,  "90.0",  "90"},
        {Setting::ThumbWidth,  "1e2",   "100"},
        {Setting::ThumbWidth,  "100.4", "100"},
        {Setting::ThumbWidth,  "39.5",  "40"},
        {Setting::ThumbWidth,  "130.6", "80"},
        {Setting::PageSize,    "2.5e1", "25"},
        {Setting::PageSize,    "300.4", "300"},
        {Setting::PageSize,    "24.4",  "100"},
        {Setting::FilterMode,  "abc",   "1"},
        {Setting::ThumbBack,   "yes",   "1"},
        {Setting::ThumbBack,   "0",     "0"},
        {Setting::ThumbChange, "yes",   "0"},
        {Setting::ThumbChange, "1",     "1"},
        {Setting::Toolbar,     "",      "1"},
        {Setting::Toolbar,     "0",     "0"},
        {Setting::Statusbar,   "2",     "1"},
        {Setting::PreWindow,   "0",     "0"},
    };
    // clang-format on
    for (const Case &c : cases) {
        const QString key = settingKey(c.setting);
        SCOPED_TRACE((key + " = \"" + c.stored + '"').toStdString());
        // Without this, the damaged value of the case before would still be stored and the cases
        // would depend on their order.
        store.remove(App, Section);
        // OpenMode has to be present, or the load would count as a first run and overwrite the
        // value under test.
        put("OpenMode", "1");
        put(key, c.stored);
        UserSettings s;
        sketra::LoadSettings(s, app, store);
        QString expected = c.expected;
        // Only the row for an empty ThumbFolder holds "<app>"; the scratch folder's path, which
        // differs from run to run, goes in its place.
        expected.replace("<app>", app);
        EXPECT_EQ(settingText(s, c.setting), expected);
        // The repair must not reach the store: the damaged text is still there after the load.
        EXPECT_EQ(stored(key), c.stored);
    }
}

TEST_F(UserSettingsTest, ACorruptStoreStartsAFreshFirstRun)
{
    // This "0" must not survive the damage. Loading gives Desktop, the first run's "1", so an old
    // value that was still in use would show.
    put("OpenMode", "0");
    QFile hive(dir.path("registry/user.reg"));
    ASSERT_TRUE(hive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    hive.write("\x01\x02 not a hive [[[\n=\n");
    // Closing writes out the buffered bytes, so the load that follows finds the damaged file on
    // disk.
    hive.close();

    sketra::LoadSettings(settings, app, store);
    EXPECT_EQ(settings.OpenMode, sketra::StartFolderMode::Desktop);
    EXPECT_EQ(settings.PageSize, 100);
    EXPECT_EQ(stored("PreWindow"), "1");
}

// Mode 0 depends on LastFolder and mode 2 on OpenFolder. If that folder is missing or empty, the
// mode becomes 1 and both folders are emptied, even when the other one exists: "0" with gone and
// here gives "1" and two empty texts. Otherwise only the folder the mode uses is kept, so modes 1
// and 5 keep neither.
TEST_F(UserSettingsTest, TheStartFolderMustExist)
{
    const QString here = dir.mkdir("here");
    const QString gone = dir.path("gone/");
    struct Case { QString mode, last, open, mode2, last2, open2; };
    // clang-format off
    const QList<Case> cases = {
        // stored OpenMode, LastFolder, OpenFolder -> in memory
        {"0", here, here,   "0", here, ""},
        {"0", gone, here,   "1", "",   ""},
        {"0", "",   here,   "1", "",   ""},
        {"2", here, here,   "2", "",   here},
        {"2", here, gone,   "1", "",   ""},
        {"1", here, here,   "1", "",   ""},
        {"5", here, here,   "5", "",   ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE((c.mode + " " + c.last + " " + c.open).toStdString());
        store.remove(App, Section);
        put("OpenMode", c.mode);
        put("LastFolder", c.last);
        put("OpenFolder", c.open);
        UserSettings s;
        sketra::LoadSettings(s, app, store);
        EXPECT_EQ(settingText(s, Setting::OpenMode), c.mode2);
        EXPECT_EQ(s.LastFolder, c.last2);
        EXPECT_EQ(s.OpenFolder, c.open2);
        // The store keeps the choice, so the next start tries again.
        EXPECT_EQ(stored("OpenMode"), c.mode);
    }
}

TEST_F(UserSettingsTest, ADrawingProgramThatIsGoneIsClearedInTheStore)
{
    const QString program = dir.write("bin/cad", "#!/bin/sh\n");
    put("OpenMode", "1");
    put("DwgProc", program);
    sketra::LoadSettings(settings, app, store);
    // While the file exists its path is kept, so the clearing further down can only come from its
    // removal.
    EXPECT_EQ(settings.DwgProc, program);
    EXPECT_EQ(stored("DwgProc"), program);

    QFile::remove(program);
    sketra::LoadSettings(settings, app, store);
    EXPECT_EQ(settings.DwgProc, "");
    // Unlike a start folder that is missing, a missing program is cleared in the store as well, so
    // putting the file back does not restore the setting.
    EXPECT_EQ(stored("DwgProc"), "");
}

TEST_F(UserSettingsTest, AStoreThatCannotBeWrittenEndsTheStart)
{
    // A registry folder below a plain file can never be made.
    const QString file = dir.write("file", "x");
    settings::Store broken(file + "/sub");
    // Nothing can be read from this store, so the load is a first run and has to write its values;
    // the failed write comes out as an exception.
    EXPECT_THROW(sketra::LoadSettings(settings, app, broken), com::Error);
}

TEST_F(UserSettingsTest, SavingStoresTheCurrentValuesOfTheKeysGiven)
{
    sketra::LoadSettings(settings, app, store);
    settings.LastFolder = "/drawings/图纸/";
    settings.PreWidth = 2800;
    settings.PageSize = 50;
    // Three settings were changed but two are named. PageSize is 50 in memory and stays at the
    // first run's 100 in the store, so unnamed keys are not written.
    ASSERT_TRUE(sketra::saveSettings(settings, store, {Setting::LastFolder, Setting::PreWidth}));
    EXPECT_EQ(stored("LastFolder"), "/drawings/图纸/");
    EXPECT_EQ(stored("PreWidth"), "2800");
    EXPECT_EQ(stored("PageSize"), "100");

    const QString file = dir.write("file2", "x");
    settings::Store broken(file + "/sub");
    // Saving reports a failed write by returning false, where loading throws.
    EXPECT_FALSE(sketra::saveSettings(settings, broken, {Setting::PreWidth}));
}

} // namespace
