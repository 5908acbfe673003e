// SPDX-License-Identifier: MIT
// VB-style application settings over the registry stand-in.

#include "platform/settings/settings.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QFile>

using reg::Root;

namespace {

// Checks application settings addressed by application, section and key, which are stored as text
// values in the registry below the VB settings key. Tests write through a Store and look at the
// outcome through the same Store, a second one, a Registry on the same folder, or the raw hive
// file. The last test uses the free functions instead, which find their folder through the
// environment.
QString u(const char16_t *s) { return QString::fromUtf16(s); }

// The store and the registry share one folder, so a write through either is visible to the other.
// The members depend on their order: dir comes first, then folder, which is made from it, then the
// two objects opened on folder.
class SettingsTest : public ::testing::Test {
protected:
    sketra::test::TestDir dir;
    QString folder = dir.path("registry");
    settings::Store store{folder};
    reg::Registry registry{folder};
};

} // namespace

TEST_F(SettingsTest, MissingSettingsGiveTheDefault)
{
    // One setting really exists, so each case below misses it by exactly one part, either wrong or
    // empty.
    store.save("Halvik", "Sketra", "ViewMode", "1");
    struct Case { QString app, section, key; };
    const Case cases[] = {
        {"Other", "Sketra", "ViewMode"},
        {"Halvik", "Other", "ViewMode"},
        {"Halvik", "Sketra", "Other"},
        {"", "Sketra", "ViewMode"},
        {"Halvik", "", "ViewMode"},
        {"Halvik", "Sketra", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(store.get(c.app, c.section, c.key, "dflt"), "dflt")
            << (c.app + "/" + c.section + "/" + c.key).toStdString();
        EXPECT_EQ(store.get(c.app, c.section, c.key), "");
    }
    // A value that is not text is no setting.
    registry.setDword(Root::CurrentUser, "Software\\VB and VBA Program Settings\\Halvik\\Sketra", "n", 1);
    EXPECT_EQ(store.get("Halvik", "Sketra", "n", "dflt"), "dflt");
}

TEST_F(SettingsTest, SavedSettingsLiveInTheVbKeyAndReadBack)
{
    const QString app = u(u"Torvane软件");
    ASSERT_TRUE(store.save(app, "BrantelLib", "ShowOpen.InitialDir", u(u"/图纸/")));
    ASSERT_TRUE(store.save("Halvik", "Sketra", "ViewMode", "2"));
    // This differs from the previous save only in case, so it replaces the value 2 and ViewMode
    // reads back as 3.
    ASSERT_TRUE(store.save("Halvik", "Sketra", "viewmode", "3"));

    EXPECT_EQ(registry.string(Root::CurrentUser,
                              u(u"Software\\VB and VBA Program Settings\\Torvane软件\\BrantelLib"),
                              "ShowOpen.InitialDir"),
              u(u"/图纸/"));
    // Another store on the same registry, as another program would be.
    const settings::Store other{folder};
    EXPECT_EQ(other.get(app, "brantellib", "showopen.initialdir"), u(u"/图纸/"));
    EXPECT_EQ(other.get("Halvik", "Sketra", "ViewMode"), "3");
    EXPECT_FALSE(store.save("Halvik", "Sketra", "", "x"));
}

TEST_F(SettingsTest, RemoveTakesAKeyASectionOrAnApplication)
{
    // Two sections of two keys each, so that every removal below leaves something behind whose
    // survival can be checked.
    for (const char *section : {"A", "B"})
        for (const char *key : {"k1", "k2"})
            store.save("App", section, key, "v");
    store.save("Kept", "A", "k1", "v");

    EXPECT_TRUE(store.remove("App", "A", "k1"));
    // A second removal of the same thing returns false, as there is nothing left to take.
    EXPECT_FALSE(store.remove("App", "A", "k1"));
    EXPECT_EQ(store.get("App", "A", "k2"), "v");

    EXPECT_TRUE(store.remove("App", "A"));
    EXPECT_FALSE(store.remove("App", "A"));
    EXPECT_EQ(store.get("App", "A", "k2", "gone"), "gone");
    EXPECT_EQ(store.get("App", "B", "k1"), "v");

    // A key with an empty section is refused, not widened to the whole application: App has to be
    // there still for the next call to succeed.
    EXPECT_FALSE(store.remove("App", "", "k1"));
    EXPECT_TRUE(store.remove("App"));
    EXPECT_FALSE(registry.keyExists(Root::CurrentUser, "Software\\VB and VBA Program Settings\\App"));
    EXPECT_EQ(store.get("Kept", "A", "k1"), "v");
}

TEST_F(SettingsTest, AllListsTheSectionsTextSettingsInSavingOrder)
{
    store.save("App", "S", "Zeta", "1");
    store.save("App", "S", "Alpha", u(u"二"));
    // Saving under another case changes the value but keeps the first spelling and place, so Zeta
    // stays ahead of Alpha with the value 3. The number and the unnamed value added next are left
    // out of the list.
    store.save("App", "S", "zeta", "3");
    registry.setDword(Root::CurrentUser, "Software\\VB and VBA Program Settings\\App\\S", "n", 1);
    registry.setString(Root::CurrentUser, "Software\\VB and VBA Program Settings\\App\\S", "", "default");

    const QList<QPair<QString, QString>> expected = {{"Zeta", "3"}, {"Alpha", u(u"二")}};
    EXPECT_EQ(store.all("App", "S"), expected);
    EXPECT_TRUE(store.all("App", "Missing").isEmpty());
}

TEST_F(SettingsTest, SeveralKeysAreSavedTogetherOrNotAtAll)
{
    // PageSize exists before the joint save, so it keeps its first place and takes the new value,
    // while the two new keys follow in the order given.
    store.save("Halvik", "Sketra", "PageSize", "100");
    ASSERT_TRUE(store.save("Halvik", "Sketra", {{"OpenMode", "1"}, {"PageSize", "50"}, {u(u"图纸"), u(u"总图")}}));
    EXPECT_EQ(store.all("Halvik", "Sketra"),
              (QList<QPair<QString, QString>>{{"PageSize", "50"}, {"OpenMode", "1"}, {u(u"图纸"), u(u"总图")}}));

    const QByteArray before = sketra::test::readAll(folder + "/user.reg");
    // The valid pair comes before the empty key, so a save that wrote pairs as it went would
    // already have changed OpenMode to 2. Comparing the hive file byte for byte rules that out.
    EXPECT_FALSE(store.save("Halvik", "Sketra", {{"OpenMode", "2"}, {"", "x"}}));
    EXPECT_FALSE(store.save("Halvik", "", {{"OpenMode", "2"}}));
    EXPECT_EQ(sketra::test::readAll(folder + "/user.reg"), before);
    EXPECT_EQ(store.get("Halvik", "Sketra", "OpenMode"), "1");
}

TEST_F(SettingsTest, FreeFunctionsUseTheUsersConfigurationFolder)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // Set before the first free function call, so that the settings land in the test folder and
    // not in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", dir.path("config").toLocal8Bit());
    EXPECT_TRUE(settings::save("Halvik", "Sketra", "Key", "v"));
    EXPECT_EQ(settings::get("Halvik", "Sketra", "Key"), "v");
    EXPECT_EQ(settings::all("Halvik", "Sketra").size(), 1);
    EXPECT_TRUE(QFile::exists(dir.path("config/sketra/registry/user.reg")));
    EXPECT_TRUE(settings::remove("Halvik"));
    EXPECT_EQ(settings::get("Halvik", "Sketra", "Key", "none"), "none");
    qputenv("XDG_CONFIG_HOME", saved);
}
