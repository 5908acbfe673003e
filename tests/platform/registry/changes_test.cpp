// SPDX-License-Identifier: MIT
// Batches of changes and snapshots: a batch is written with one rename of
// its hive or not at all, and a snapshot answers many lookups from one read.

#include "hiverewrites.h"
#include "registryfixture.h"

#include <QFile>

#include <functional>


using reg::Root;
namespace status = reg::status;

namespace {

using sketra::test::Rewrites;

// What a library's registration writes, in small: keys and texts under the
// classes root, a key made empty, and a tree dropped.
reg::Changes registration(int classes)
{
    reg::Changes c;
    for (int i = 0; i < classes; ++i) {
        const QString key = QString("CLSID\\{%1}").arg(i);
        c.setString(Root::ClassesRoot, key, {}, QString("Class %1").arg(i));
        c.setString(Root::ClassesRoot, key + "\\InprocServer32", {}, "/opt/lib.so");
        c.setString(Root::ClassesRoot, key + "\\InprocServer32", "ThreadingModel", "Apartment");
        c.createKey(Root::ClassesRoot, key + "\\Control");
    }
    c.deleteTree(Root::ClassesRoot, "Old");
    return c;
}

} // namespace

TEST_F(RegistryTest, ABatchIsOneRewriteAndLeavesWhatTheSingleCallsLeave)
{
    registry.setString(Root::ClassesRoot, "Old\\Sub", "x", "gone soon");
    Rewrites rewrites(folder);
    ASSERT_EQ(registry.apply(registration(10)), status::Success);
    EXPECT_EQ(rewrites.of("system.reg"), 1);

    // The same changes one call at a time, in another folder.
    const QString other = dir.path("one-by-one");
    reg::Registry single(other);
    single.setString(Root::ClassesRoot, "Old\\Sub", "x", "gone soon");
    Rewrites singleRewrites(other);
    const reg::Changes changes = registration(10);
    for (const reg::Changes::Change &c : changes.changes()) {
        if (c.kind == reg::Changes::Change::Kind::SetValue)
            single.setValue(c.root, c.path, c.name, c.value);
        else if (c.kind == reg::Changes::Change::Kind::CreateKey)
            single.createKey(c.root, c.path);
        else
            single.deleteTree(c.root, c.path);
    }
    EXPECT_EQ(singleRewrites.of("system.reg"), 41) << "one for each change";
    EXPECT_EQ(listing(registry, Root::ClassesRoot, ""), listing(single, Root::ClassesRoot, ""));
    EXPECT_FALSE(registry.keyExists(Root::ClassesRoot, "Old"));
}

TEST_F(RegistryTest, ABatchTheHiveHoldsAlreadyWritesNothing)
{
    ASSERT_EQ(registry.apply(registration(5)), status::Success);
    const QByteArray before = sketra::test::readAll(systemHive());
    Rewrites rewrites(folder);
    EXPECT_EQ(registry.apply(registration(5)), status::Success);
    EXPECT_EQ(rewrites.of("system.reg"), 0);
    EXPECT_EQ(sketra::test::readAll(systemHive()), before);
    EXPECT_EQ(registry.apply(reg::Changes()), status::Success);
    EXPECT_EQ(rewrites.of("system.reg"), 0);
}

TEST_F(RegistryTest, ABatchWithAFailingChangeWritesNone)
{
    ASSERT_EQ(registry.setString(Root::ClassesRoot, "Kept", {}, "1"), status::Success);
    const QByteArray before = sketra::test::readAll(systemHive());
    struct Case {
        const char *what;
        std::function<void(reg::Changes &)> add;  // after changes that would succeed
        long status;
    };
    const Case cases[] = {
        {"bad path", [](reg::Changes &c) { c.createKey(Root::ClassesRoot, "a\\\\b"); }, status::InvalidParameter},
        {"value name too long",
         [](reg::Changes &c) { c.setString(Root::ClassesRoot, "K", QString(16384, 'n'), "v"); },
         status::InvalidParameter},
        {"not a text type", [](reg::Changes &c) { c.setString(Root::ClassesRoot, "K", "v", "1", reg::Type::Dword); },
         status::InvalidParameter},
        {"deleting a root", [](reg::Changes &c) { c.deleteTree(Root::ClassesRoot, ""); }, status::AccessDenied},
        {"a root without storage", [](reg::Changes &c) { c.createKey(Root::DynData, "K"); }, status::InvalidHandle},
        {"two hives", [](reg::Changes &c) { c.setString(Root::CurrentUser, "K", "v", "1"); },
         status::InvalidParameter},
    };
    Rewrites rewrites(folder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reg::Changes batch;
        batch.setString(Root::ClassesRoot, "Kept", {}, "2").createKey(Root::ClassesRoot, "New");
        c.add(batch);
        EXPECT_EQ(registry.apply(batch), c.status);
        EXPECT_FALSE(registry.lastError().isEmpty());
        EXPECT_EQ(sketra::test::readAll(systemHive()), before);
        EXPECT_FALSE(QFile::exists(userHive()));
    }
    EXPECT_EQ(rewrites.of("system.reg"), 0);
    EXPECT_EQ(rewrites.of("user.reg"), 0);
}

TEST_F(RegistryTest, ASnapshotAnswersFromOneReadOfItsMoment)
{
    // A hive that holds nothing yet still has its roots.
    const std::optional<reg::Snapshot> empty = registry.snapshot(Root::ClassesRoot);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->keyExists(""));
    EXPECT_FALSE(empty->keyExists("CLSID"));

    ASSERT_EQ(registry.apply(registration(3)), status::Success);
    registry.setDword(Root::ClassesRoot, "CLSID\\{1}", "Number", 7);
    const std::optional<reg::Snapshot> now = registry.snapshot(Root::ClassesRoot);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->subKeys("clsid"), QStringList({"{0}", "{1}", "{2}"}));
    EXPECT_EQ(now->string("CLSID\\{2}\\INPROCSERVER32", "threadingmodel"), "Apartment");
    EXPECT_EQ(now->string("CLSID\\{1}", "Number"), std::nullopt) << "not a text";
    EXPECT_EQ(now->value("CLSID\\{1}", "Number"), reg::Value::fromDword(7));
    EXPECT_TRUE(now->keyExists("CLSID\\{0}\\Control"));
    EXPECT_FALSE(now->keyExists("CLSID\\\\{0}"));

    // Later changes are not in it; the same lookups in the same moment.
    registry.deleteTree(Root::ClassesRoot, "CLSID");
    EXPECT_TRUE(now->keyExists("CLSID\\{0}"));
    EXPECT_FALSE(registry.snapshot(Root::ClassesRoot)->keyExists("CLSID"));
    // HKCR is HKLM\Software\Classes in the same hive.
    registry.setString(Root::ClassesRoot, "Seen", {}, "from both");
    EXPECT_EQ(registry.snapshot(Root::LocalMachine)->string("Software\\Classes\\Seen", {}), "from both");
    EXPECT_FALSE(registry.snapshot(Root::DynData));
    EXPECT_EQ(registry.lastStatus(), status::InvalidHandle);
}
