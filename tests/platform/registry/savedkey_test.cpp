// SPDX-License-Identifier: MIT
// Saving a key to a file and restoring it elsewhere: the pieces a rename of
// a key is made of.

#include "registryfixture.h"

#include <QFile>

using reg::Root;
using reg::Type;
using reg::Value;
namespace status = reg::status;

namespace {

// Checks that a key tree written out with saveKey comes back through restoreKey under another name
// or root, and that both calls refuse bad input without side effects. The tests build a source
// tree, save it to a file in the test folder, restore that file onto a key that already exists,
// and compare the result with the source or with what was there before. Trees are compared as flat
// listings, so order, types and raw bytes all count.
QString u(const char16_t *s) { return QString::fromUtf16(s); }

// Gives Src three values of its own and two subkeys, one nested and one empty. In a listing that
// makes eight lines: three values, Sub with its value, Sub\Deep with its value, and the empty key.
void fillSource(reg::Registry &r)
{
    r.setString(Root::CurrentUser, "Src", "", u(u"默认"));
    r.setString(Root::CurrentUser, "Src", u(u"名"), u(u"值"));
    r.setDword(Root::CurrentUser, "Src", "n", 42);
    r.setValue(Root::CurrentUser, "Src\\Sub\\Deep", "bin", Value{Type::Binary, QByteArray("\0\1\2", 3)});
    // The text already ends in one NUL, as multi text does after each item.
    r.setString(Root::CurrentUser, "Src\\Sub", "multi", QString("a") + QChar(0), Type::MultiSz);
    r.createKey(Root::CurrentUser, u(u"Src\\空键"));
}

} // namespace

TEST_F(RegistryTest, SavedKeyRestoresUnderAnotherNameExactly)
{
    fillSource(registry);
    const QString file = dir.path("saved.reg");
    ASSERT_EQ(registry.saveKey(Root::CurrentUser, "Src", file), 0) << registry.lastError().toStdString();

    // The target has to exist first, since restoreKey does not create it.
    ASSERT_EQ(registry.createKey(Root::LocalMachine, "Target\\Renamed"), 0);
    ASSERT_EQ(registry.restoreKey(Root::LocalMachine, "Target\\Renamed", file), 0)
        << registry.lastError().toStdString();
    const QStringList source = listing(registry, Root::CurrentUser, "Src");
    EXPECT_EQ(source.size(), 8);
    // A second Registry on the same folder reads the restored tree, so the comparison covers what
    // reached the disk and not just the first object's state.
    EXPECT_EQ(listing(reg::Registry(folder), Root::LocalMachine, "Target\\Renamed"), source);
    EXPECT_EQ(registry.subKeys(Root::LocalMachine, "Target"), QStringList({"Renamed"}));
}

TEST_F(RegistryTest, RestoreReplacesWhatTheTargetHeld)
{
    fillSource(registry);
    const QString file = dir.path("saved.reg");
    // The saved key itself is Sub, so its value and its child Deep land directly in the target,
    // with no Sub level between.
    ASSERT_EQ(registry.saveKey(Root::CurrentUser, "Src\\Sub", file), 0);
    registry.setString(Root::CurrentUser, "Old\\Gone", "stale", "x");
    registry.setString(Root::CurrentUser, "Old", "stale", "x");

    ASSERT_EQ(registry.restoreKey(Root::CurrentUser, "Old", file), 0);
    EXPECT_EQ(registry.subKeys(Root::CurrentUser, "Old"), QStringList({"Deep"}));
    EXPECT_EQ(registry.valueNames(Root::CurrentUser, "Old"), QStringList({"multi"}));
}

TEST_F(RegistryTest, SaveAndRestoreRefuseWhatTheyCannotDo)
{
    fillSource(registry);
    const QString existing = dir.write("existing.reg", "keep me");
    EXPECT_EQ(registry.saveKey(Root::CurrentUser, "Src", existing), status::AlreadyExists);
    EXPECT_EQ(sketra::test::readAll(existing), "keep me");
    EXPECT_EQ(registry.saveKey(Root::CurrentUser, "Missing", dir.path("m.reg")), status::FileNotFound);
    EXPECT_FALSE(QFile::exists(dir.path("m.reg")));

    const QString file = dir.path("saved.reg");
    ASSERT_EQ(registry.saveKey(Root::CurrentUser, "Src", file), 0);
    EXPECT_EQ(registry.restoreKey(Root::CurrentUser, "NoSuchTarget", file), status::FileNotFound);
    EXPECT_FALSE(registry.keyExists(Root::CurrentUser, "NoSuchTarget"));
    EXPECT_EQ(registry.restoreKey(Root::CurrentUser, "Src", dir.path("nothing.reg")), status::FileNotFound);

    // A damaged saved file is reported and left where it is; the target stays.
    registry.createKey(Root::CurrentUser, "Target");
    registry.setString(Root::CurrentUser, "Target", "v", "before");
    // The bad value stands on the fourth line, after the header, a blank line and the key, which
    // is why the error is expected to name broken.reg:4.
    const QString broken = dir.write("broken.reg", "Windows Registry Editor Version 5.00\n\n[K]\n\"v\"=nonsense\n");
    EXPECT_EQ(registry.restoreKey(Root::CurrentUser, "Target", broken), status::RegistryCorrupt);
    EXPECT_TRUE(registry.lastError().contains("broken.reg:4")) << registry.lastError().toStdString();
    EXPECT_TRUE(QFile::exists(broken));
    EXPECT_EQ(registry.string(Root::CurrentUser, "Target", "v"), "before");

    // Neither key lies within the other, so the file has no single top key to put in the target's
    // place.
    const QString twoKeys = dir.write("two.reg", "Windows Registry Editor Version 5.00\n\n[A]\n\n[B]\n");
    EXPECT_EQ(registry.restoreKey(Root::CurrentUser, "Target", twoKeys), status::RegistryCorrupt);
    EXPECT_EQ(registry.string(Root::CurrentUser, "Target", "v"), "before");
}
