// SPDX-License-Identifier: MIT
// Keys: creation, lookup without letter case, enumeration order, deletion,
// roots and paths.

#include "registryfixture.h"

#include <QFileInfo>

using reg::Root;
namespace status = reg::status;

namespace {
QString u(const char16_t *s) { return QString::fromUtf16(s); }
}

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirFirstCase)
{
    ASSERT_EQ(registry.createKey(Root::CurrentUser, "Software\\Halvik\\Sketra"), 0);
    EXPECT_TRUE(registry.keyExists(Root::CurrentUser, "SOFTWARE\\halvik\\sKETRA"));
    ASSERT_EQ(registry.createKey(Root::CurrentUser, "software\\HALVIK\\Options"), 0);
    EXPECT_EQ(registry.subKeys(Root::CurrentUser, ""), QStringList({"Software"}));
    EXPECT_EQ(registry.subKeys(Root::CurrentUser, "Software\\Halvik"), QStringList({"Sketra", "Options"}));

    registry.setString(Root::CurrentUser, "Software\\Halvik", "LastFolder", "/a/");
    registry.setString(Root::CurrentUser, "SOFTWARE\\HALVIK", "LASTFOLDER", "/b/");
    EXPECT_EQ(registry.valueNames(Root::CurrentUser, "Software\\Halvik"), QStringList({"LastFolder"}));
    EXPECT_EQ(registry.string(Root::CurrentUser, "software\\halvik", "lastfolder"), "/b/");
}

TEST_F(RegistryTest, ChineseKeyAndValueNamesRoundTrip)
{
    const QString path = u(u"Software\\Torvane软件\\图纸库");
    ASSERT_EQ(registry.setString(Root::CurrentUser, path, u(u"最近目录"), u(u"/图纸/二〇〇六/")), 0);
    const reg::Registry fresh(folder);
    EXPECT_EQ(fresh.subKeys(Root::CurrentUser, "Software"), QStringList({u(u"Torvane软件")}));
    EXPECT_EQ(fresh.subKeys(Root::CurrentUser, u(u"Software\\TORVANE软件")), QStringList({u(u"图纸库")}));
    EXPECT_EQ(fresh.valueNames(Root::CurrentUser, path), QStringList({u(u"最近目录")}));
    EXPECT_EQ(fresh.string(Root::CurrentUser, path, u(u"最近目录")), u(u"/图纸/二〇〇六/"));
}

TEST_F(RegistryTest, SubkeysAndValuesEnumerateInCreationOrder)
{
    for (const char *name : {"c", "a", "B"})
        registry.createKey(Root::LocalMachine, QString("Order\\") + name);
    for (const char *name : {"z", "", "m"})
        registry.setDword(Root::LocalMachine, "Order", name, 1);
    EXPECT_EQ(registry.subKeys(Root::LocalMachine, "Order"), QStringList({"c", "a", "B"}));
    EXPECT_EQ(registry.valueNames(Root::LocalMachine, "Order"), QStringList({"z", "", "m"}));

    // Rewriting keeps the place; deleting and making again moves to the end.
    registry.setDword(Root::LocalMachine, "Order", "Z", 2);
    registry.deleteKey(Root::LocalMachine, "Order\\a");
    registry.createKey(Root::LocalMachine, "Order\\A");
    const reg::Registry fresh(folder);
    EXPECT_EQ(fresh.subKeys(Root::LocalMachine, "Order"), QStringList({"c", "B", "A"}));
    EXPECT_EQ(fresh.valueNames(Root::LocalMachine, "Order"), QStringList({"z", "", "m"}));
}

TEST_F(RegistryTest, DeleteTreeRemovesEveryLevelAndNothingElse)
{
    for (const char *path : {"Top\\Doomed\\L1\\L2\\L3", "Top\\Doomed\\L1b", "Top\\Kept\\Child"})
        registry.setString(Root::CurrentUser, path, "v", path);
    registry.setString(Root::CurrentUser, "Top\\Doomed", "own", "x");

    EXPECT_EQ(registry.deleteTree(Root::CurrentUser, "top\\doomed"), 0);
    EXPECT_FALSE(registry.keyExists(Root::CurrentUser, "Top\\Doomed"));
    EXPECT_FALSE(registry.keyExists(Root::CurrentUser, "Top\\Doomed\\L1\\L2\\L3"));
    EXPECT_EQ(registry.subKeys(Root::CurrentUser, "Top"), QStringList({"Kept"}));
    EXPECT_EQ(registry.string(Root::CurrentUser, "Top\\Kept\\Child", "v"), "Top\\Kept\\Child");

    const QByteArray before = sketra::test::readAll(userHive());
    EXPECT_EQ(registry.deleteTree(Root::CurrentUser, "Top\\Doomed"), 0) << "a missing key is no failure";
    EXPECT_EQ(sketra::test::readAll(userHive()), before);
}

TEST_F(RegistryTest, LeafDeleteIsRefusedForAKeyWithSubkeys)
{
    registry.createKey(Root::CurrentUser, "Parent\\Child");
    EXPECT_EQ(registry.deleteKey(Root::CurrentUser, "Parent"), status::AccessDenied);
    EXPECT_FALSE(registry.lastError().isEmpty());
    EXPECT_TRUE(registry.keyExists(Root::CurrentUser, "Parent\\Child"));

    EXPECT_EQ(registry.deleteKey(Root::CurrentUser, "Parent\\Child"), 0);
    EXPECT_TRUE(registry.lastError().isEmpty());
    EXPECT_EQ(registry.deleteKey(Root::CurrentUser, "Parent"), 0);
    EXPECT_EQ(registry.deleteKey(Root::CurrentUser, "Parent"), status::FileNotFound);
}

TEST_F(RegistryTest, RootsMapToTheirHives)
{
    ASSERT_EQ(registry.setString(Root::ClassesRoot, "CLSID\\{1}\\InprocServer32", "", "/lib/a.so"), 0);
    EXPECT_EQ(registry.string(Root::LocalMachine, "Software\\Classes\\CLSID\\{1}\\InprocServer32", ""),
              "/lib/a.so");
    registry.setString(Root::Users, "x", "v", "users");
    registry.setString(Root::CurrentConfig, "x", "v", "config");
    registry.setString(Root::CurrentUser, "x", "v", "user");

    const QString system = QString::fromUtf8(sketra::test::readAll(systemHive()));
    const QString user = QString::fromUtf8(sketra::test::readAll(userHive()));
    EXPECT_TRUE(system.contains("[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\{1}\\InprocServer32]"));
    EXPECT_TRUE(system.contains("[HKEY_USERS\\x]"));
    EXPECT_TRUE(system.contains("[HKEY_CURRENT_CONFIG\\x]"));
    EXPECT_FALSE(system.contains("HKEY_CURRENT_USER"));
    EXPECT_TRUE(user.contains("[HKEY_CURRENT_USER\\x]"));
    EXPECT_EQ(registry.string(Root::LocalMachine, "x", "v"), std::nullopt);

    for (Root storage : {Root::ClassesRoot, Root::CurrentUser, Root::LocalMachine, Root::Users, Root::CurrentConfig})
        EXPECT_TRUE(registry.keyExists(storage, "")) << quint32(storage);
    for (Root none : {Root::PerformanceData, Root::DynData, Root(0x80000007), Root(5)}) {
        EXPECT_FALSE(registry.keyExists(none, "")) << quint32(none);
        EXPECT_EQ(registry.createKey(none, "a"), status::InvalidHandle);
        EXPECT_TRUE(registry.subKeys(none, "").isEmpty());
    }
    EXPECT_EQ(registry.deleteKey(Root::CurrentUser, ""), status::AccessDenied);
    EXPECT_EQ(registry.deleteTree(Root::ClassesRoot, "\\"), status::AccessDenied);
    EXPECT_TRUE(registry.keyExists(Root::ClassesRoot, "CLSID\\{1}"));
}

TEST_F(RegistryTest, PathsUseBackslashesOnly)
{
    registry.createKey(Root::CurrentUser, "a\\b");
    struct Case { QString path; long open; };
    const Case cases[] = {
        {"a\\b", 0},
        {"\\a\\b\\", 0},
        {"\\\\a\\b", 0},
        {"a/b", status::FileNotFound},
        {"a\\\\b", status::InvalidParameter},
        {"a\\" + QString(256, 'x'), status::InvalidParameter},
        {"a\\" + QString(255, 'x'), status::FileNotFound},
        {"a\\b\tc", status::InvalidParameter},
    };
    for (const Case &c : cases)
        EXPECT_EQ(registry.openKey(Root::CurrentUser, c.path), c.open) << c.path.toStdString();

    ASSERT_EQ(registry.createKey(Root::CurrentUser, "dir/name"), 0);
    EXPECT_EQ(registry.subKeys(Root::CurrentUser, ""), QStringList({"a", "dir/name"}));
    EXPECT_EQ(registry.createKey(Root::CurrentUser, "a\\\\b"), status::InvalidParameter);
    EXPECT_FALSE(registry.lastError().isEmpty());
}

TEST_F(RegistryTest, ObjectsOnTheSameFolderSeeEachOthersWrites)
{
    reg::Registry other(folder);
    for (int i = 0; i < 20; ++i) {
        // Each object read the hive before the other one wrote to it.
        ASSERT_EQ(registry.setDword(Root::CurrentUser, "Shared", QString("a%1").arg(i), i), 0);
        ASSERT_EQ(other.setDword(Root::CurrentUser, "Shared", QString("b%1").arg(i), i), 0);
        ASSERT_EQ(registry.dword(Root::CurrentUser, "Shared", QString("b%1").arg(i)), quint32(i));
    }
    EXPECT_EQ(registry.valueNames(Root::CurrentUser, "Shared").size(), 40);
}

TEST_F(RegistryTest, DefaultFolderFollowsXdgConfigHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/some/where");
    EXPECT_EQ(reg::Registry::defaultFolder(), "/some/where/sketra/registry");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(reg::Registry::defaultFolder(), QDir::homePath() + "/.config/sketra/registry");
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(reg::Registry().hivePath(Root::ClassesRoot),
              QString::fromLocal8Bit(saved) + "/sketra/registry/system.reg");
}
