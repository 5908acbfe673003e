// SPDX-License-Identifier: MIT
// Registry: keys and values of every type, recursive deletion, listing, and
// renaming a key by saving and restoring it.

#include "utility/core/registry.h"

#include "platform/com/error.h"
#include "platform/registry/registry.h"
#include "testenv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using brantel::HKey;
using brantel::RegType;
using com::Variant;
using sketra::test::TestDir;
using sketra::test::readAll;

// Checks the registry service against a private registry stored below a temporary folder, so the
// user's own entries stay untouched. Values are written through the service and checked both
// through it and through a lower-level view of the same storage, which shows what was stored where
// the service answers Empty. Renaming asks a policy object for permission first; the tests swap in
// one with a fixed answer that also records being asked. Comparing the hive file byte for byte
// before and after shows that refused calls changed nothing.
constexpr HKey HKCU = HKey::HKEY_CURRENT_USER;
constexpr HKey HKCR = HKey::HKEY_CLASSES_ROOT;

// Answers the same whatever it is asked, and counts the questions.
class FixedPolicy final : public brantel::BackupRestorePolicy {
public:
    explicit FixedPolicy(bool answer) : m_answer(answer) {}
    // The method is const in the interface, so the counters it updates are mutable.
    bool mayBackupAndRestore(const QString &hiveFile) const override
    {
        ++asked;
        // Kept so a test can check which hive file the permission was asked for.
        lastHive = hiveFile;
        return m_answer;
    }
    mutable int asked = 0;
    mutable QString lastHive;

private:
    bool m_answer;
};

// The service and the raw view use the same folder, and each test gets a new fixture and with it
// an empty registry.
class RegistryTest : public ::testing::Test {
protected:
    // Makes a new policy too, so its count starts at 0. Call it before using policy, which is null
    // until then.
    com::ComPtr<brantel::Registry> make(bool privileged = true)
    {
        policy = std::make_shared<FixedPolicy>(privileged);
        return com::ComPtr<brantel::Registry>(new brantel::Registry(dir.path("reg"), policy));
    }
    // The stored bytes of the current user's hive, where a change to any key or value below that
    // root would show.
    QByteArray userHive() const { return readAll(dir.path("reg/user.reg")); }
    QStringList list(const com::ComPtr<com::ICollection> &c) const { return com::texts(c.get()); }
    // Files the renames left in the temporary folder.
    QStringList temporaryFiles() const { return QDir(QDir::tempPath()).entryList(QDir::Files); }

    // Must be declared before raw: members are initialised in this order, and raw takes its path
    // from here.
    TestDir dir;
    reg::Registry raw{dir.path("reg")};
    std::shared_ptr<FixedPolicy> policy;
};

TEST_F(RegistryTest, KeysExistOnceCreated)
{
    auto r = make();
    EXPECT_FALSE(r->KeyExist(HKCR, "AutoCAD.Application.16"));
    // Missing keys on the way are created too, which the next line shows for the upper one.
    EXPECT_TRUE(r->CreateKey(HKCR, "AutoCAD.Application.16\\CLSID"));
    EXPECT_TRUE(r->KeyExist(HKCR, "AutoCAD.Application.16"));
    // Key names are found without regard to case.
    EXPECT_TRUE(r->KeyExist(HKCR, "autocad.application.16\\clsid"));
    EXPECT_TRUE(r->CreateKey(HKCR, "AutoCAD.Application.16")); // an existing key opens
    // The roots are separate: a key made under one does not appear under another.
    EXPECT_FALSE(r->KeyExist(HKey::HKEY_LOCAL_MACHINE, "AutoCAD.Application.16"));
    // A root without storage opens nothing and creates nothing.
    EXPECT_FALSE(r->CreateKey(HKey::HKEY_PERFORMANCE_DATA, "x"));
    EXPECT_FALSE(r->KeyExist(HKey::HKEY_DYN_DATA, ""));
}

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTrip)
{
    // One row gives the data to write, whether that succeeds, the type and value the service then
    // reports, and the value in storage. The last two can differ: expandable text and DWORDs are
    // stored, yet ReadValue answers Empty for them. Text with a NUL is stored in full but read
    // only up to it. The refused types report REG_NONE.
    struct Case {
        const char *name;
        RegType type;
        Variant data;
        bool written;
        RegType storedType;
        Variant readBack;
        reg::Value stored;
    };
    // Four units with the NULs counted. Reading gives five, because the stored list has one more
    // NUL to end it.
    const QString multi = QString::fromUtf16(u"a\0b\0", 4);
    // clang-format off
    const Case cases[] = {
        {"text",      RegType::REG_SZ,        Variant("图纸A"),        true,  RegType::REG_SZ,        Variant("图纸A"),
         reg::Value::fromString(u"图纸A")},
        {"number as text", RegType::REG_SZ,   Variant(qint32(42)),     true,  RegType::REG_SZ,        Variant("42"),
         reg::Value::fromString(u"42")},
        {"nul inside", RegType::REG_SZ,       Variant(QString::fromUtf16(u"ab\0cd", 5)), true, RegType::REG_SZ, Variant("ab"),
         reg::Value::fromString(QStringView(u"ab\0cd", 5))},
        {"expandable", RegType::REG_EXPAND_SZ, Variant("%HOME%/x"),    true,  RegType::REG_EXPAND_SZ, Variant(),
         reg::Value::fromString(u"%HOME%/x", reg::Type::ExpandSz)},
        {"multi",     RegType::REG_MULTI_SZ,  Variant(multi),          true,  RegType::REG_MULTI_SZ,  Variant(QString::fromUtf16(u"a\0b\0\0", 5)),
         reg::Value::fromMultiString({"a", "b"})},
        {"dword",     RegType::REG_DWORD,     Variant(qint32(-2147483647 - 1)), true, RegType::REG_DWORD, Variant(),
         reg::Value::fromDword(0x80000000u)},
        {"dword text", RegType::REG_DWORD,    Variant("0x1f"),         true,  RegType::REG_DWORD,     Variant(),
         reg::Value::fromDword(31)},
        {"binary",    RegType::REG_BINARY,    Variant("ab"),           false, RegType::REG_NONE,      Variant(), {}},
        {"none",      RegType::REG_NONE,      Variant("ab"),           false, RegType::REG_NONE,      Variant(), {}},
        {"big endian", RegType::REG_DWORD_BIG_ENDIAN, Variant(qint32(1)), false, RegType::REG_NONE,   Variant(), {}},
    };
    // clang-format on
    auto r = make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has a key of its own, so a refused write can be checked by the key's absence
        // without traces of earlier rows.
        const QString key = QStringLiteral("Software\\Types\\") + c.name;
        EXPECT_EQ(r->WriteValue(HKCU, key, "V", c.type, c.data), c.written);
        EXPECT_EQ(r->ValueExist(HKCU, key, "V"), c.written);
        EXPECT_EQ(r->ValueType(HKCU, key, "V"), c.storedType);
        EXPECT_EQ(r->ReadValue(HKCU, key, "V"), c.readBack);
        if (c.written)
            EXPECT_EQ(raw.value(reg::Root::CurrentUser, key, "V"), c.stored);
        else // nothing is written, not even the key
            EXPECT_FALSE(r->KeyExist(HKCU, key));
    }
}

TEST_F(RegistryTest, MissingThingsReadAsNothing)
{
    auto r = make();
    // The empty name stands for the key's default value.
    r->WriteValue(HKCU, "Software\\A", "", RegType::REG_SZ, Variant("default"));
    // A missing value or key reads as Empty and raises no error, so a caller cannot tell the two
    // apart from this answer.
    EXPECT_EQ(r->ReadValue(HKCU, "Software\\A", "missing"), Variant());
    EXPECT_EQ(r->ReadValue(HKCU, "Software\\Missing", "V"), Variant());
    EXPECT_EQ(r->ValueType(HKCU, "Software\\Missing", "V"), RegType::REG_NONE);
    EXPECT_FALSE(r->ValueExist(HKCU, "Software\\A", "missing"));
    EXPECT_EQ(r->ReadValue(HKCU, "Software\\A", ""), Variant("default"));
}

TEST_F(RegistryTest, DataThatCannotBeTakenFailsTheCallAndWritesNothing)
{
    auto r = make();
    // The data has to be converted before the key is created; the other way round, a failed call
    // would leave an empty key behind.
    EXPECT_THROW(r->WriteValue(HKCU, "Software\\Bad", "V", RegType::REG_DWORD, Variant("many")), com::Error);
    EXPECT_THROW(r->WriteValue(HKCU, "Software\\Bad", "V", RegType::REG_SZ, Variant::null()), com::Error);
    EXPECT_FALSE(r->KeyExist(HKCU, "Software\\Bad"));
}

TEST_F(RegistryTest, DeleteValueAnswersWhetherTheValueIsGone)
{
    auto r = make();
    r->WriteValue(HKCU, "Software\\A", "V", RegType::REG_SZ, Variant("x"));
    EXPECT_TRUE(r->DeleteValue(HKCU, "Software\\A", "V"));
    EXPECT_FALSE(r->ValueExist(HKCU, "Software\\A", "V"));
    // The answer says that the value is not there afterwards, not that something was removed. A
    // missing value or key therefore counts as success.
    EXPECT_TRUE(r->DeleteValue(HKCU, "Software\\A", "never"));
    EXPECT_TRUE(r->DeleteValue(HKCU, "Software\\Nowhere", "V"));
}

TEST_F(RegistryTest, DeleteKeyTakesEverythingBelow)
{
    auto r = make();
    // The deletion has to go several levels down, past a key that holds a value.
    r->WriteValue(HKCU, "Software\\T\\a\\b\\c", "V", RegType::REG_DWORD, Variant(qint32(1)));
    r->CreateKey(HKCU, "Software\\T\\a\\b2");
    r->CreateKey(HKCU, "Software\\Kept");
    EXPECT_TRUE(r->DeleteKey(HKCU, "Software\\T"));
    EXPECT_FALSE(r->KeyExist(HKCU, "Software\\T"));
    // The neighbour under the same parent must survive.
    EXPECT_EQ(list(r->ListKey(HKCU, "Software")), QStringList{"Kept"});
    // As with values, a key that is already gone counts as deleted.
    EXPECT_TRUE(r->DeleteKey(HKCU, "Software\\T"));       // gone already
    EXPECT_TRUE(r->DeleteKey(HKCU, "Software\\Never\\x"));
}

TEST_F(RegistryTest, BlankKeyPathsAreNeverDeleted)
{
    auto r = make();
    r->WriteValue(HKCU, "Software\\A", "V", RegType::REG_SZ, Variant("x"));
    const QByteArray before = userHive();
    // Paths of nothing but blanks, tabs and backslashes name no key below the root. Taken
    // literally they could mean the root itself, and deleting that would empty the whole hive.
    for (const char *blank : {"", " ", "\\", " \\ \\", "\t"}) {
        SCOPED_TRACE(blank);
        EXPECT_FALSE(r->DeleteKey(HKCU, blank));
        EXPECT_FALSE(r->RenameKey(HKCU, blank, "Software\\B"));
        // A blank target is refused as well, since an existing target is replaced by a rename.
        EXPECT_FALSE(r->RenameKey(HKCU, "Software\\A", blank));
    }
    EXPECT_EQ(userHive(), before);
}

TEST_F(RegistryTest, Listing)
{
    auto r = make();
    r->CreateKey(HKCU, "Software\\L\\Zeta");
    r->CreateKey(HKCU, "Software\\L\\alpha");
    r->CreateKey(HKCU, "Software\\L\\Mid\\Deeper");
    // Keys come in the order they were created, not sorted, and only the direct children are
    // listed: "Deeper" is missing.
    EXPECT_EQ(list(r->ListKey(HKCU, "Software\\L")), (QStringList{"Zeta", "alpha", "Mid"}));
    EXPECT_TRUE(list(r->ListKey(HKCU, "Software\\Missing")).isEmpty());

    EXPECT_TRUE(list(r->ListValue(HKCU, "Software\\L")).isEmpty());
    r->WriteValue(HKCU, "Software\\L", "", RegType::REG_SZ, Variant("default only"));
    // The default value has no name to list, so a key holding just that gives an empty list.
    EXPECT_TRUE(list(r->ListValue(HKCU, "Software\\L")).isEmpty());
    r->WriteValue(HKCU, "Software\\L", "b", RegType::REG_SZ, Variant("1"));
    r->WriteValue(HKCU, "Software\\L", "a", RegType::REG_DWORD, Variant(qint32(2)));
    // Values too come in the order they were written.
    EXPECT_EQ(list(r->ListValue(HKCU, "Software\\L")), (QStringList{"b", "a"}));
    EXPECT_TRUE(list(r->ListValue(HKCU, "Software\\Missing")).isEmpty());
}

TEST_F(RegistryTest, RenameMovesTheKeyWithEverythingBelow)
{
    auto r = make();
    r->WriteValue(HKCU, "Software\\Old", "", RegType::REG_SZ, Variant("top"));
    r->WriteValue(HKCU, "Software\\Old\\Sub\\Deep", "N", RegType::REG_DWORD, Variant(qint32(7)));
    r->WriteValue(HKCU, "Software\\Old\\Sub", "M", RegType::REG_MULTI_SZ, Variant(QString::fromUtf16(u"x\0y\0", 4)));
    // Renaming saves the key to a file and restores it elsewhere; this listing is compared later
    // to show that the file was removed.
    const QStringList tempBefore = temporaryFiles();

    // The target's parent "New" does not exist yet and has to be made on the way.
    EXPECT_TRUE(r->RenameKey(HKCU, "Software\\Old", "Software\\New\\Place"));
    EXPECT_FALSE(r->KeyExist(HKCU, "Software\\Old"));
    EXPECT_EQ(r->ReadValue(HKCU, "Software\\New\\Place", ""), Variant("top"));
    // Read through the raw view, because ReadValue answers Empty for a DWORD.
    EXPECT_EQ(raw.dword(reg::Root::CurrentUser, "Software\\New\\Place\\Sub\\Deep", "N"), 7u);
    EXPECT_EQ(raw.value(reg::Root::CurrentUser, "Software\\New\\Place\\Sub", "M"),
              reg::Value::fromMultiString({"x", "y"}));
    EXPECT_EQ(temporaryFiles(), tempBefore);
    // Permission is asked for the hive that holds the root being changed.
    EXPECT_EQ(policy->lastHive, raw.hivePath(reg::Root::CurrentUser));
}

TEST_F(RegistryTest, RenameOntoAnExistingTargetReplacesIt)
{
    auto r = make();
    r->WriteValue(HKCR, "Src\\Child", "V", RegType::REG_SZ, Variant("from source"));
    // The target gets a subkey and a value that the source lacks, so that a merge could be told
    // from a replacement.
    r->WriteValue(HKCR, "Dst\\Stale", "V", RegType::REG_SZ, Variant("old"));
    r->WriteValue(HKCR, "Dst", "W", RegType::REG_SZ, Variant("old"));
    EXPECT_TRUE(r->RenameKey(HKCR, "Src", "Dst"));
    EXPECT_FALSE(r->KeyExist(HKCR, "Src"));
    // Nothing of the old target remains beside the moved child.
    EXPECT_EQ(list(r->ListKey(HKCR, "Dst")), QStringList{"Child"});
    EXPECT_TRUE(list(r->ListValue(HKCR, "Dst")).isEmpty());
    EXPECT_EQ(r->ReadValue(HKCR, "Dst\\Child", "V"), Variant("from source"));
}

TEST_F(RegistryTest, RenameWithoutThePrivilegesChangesNothing)
{
    auto r = make(/*privileged=*/false);
    r->WriteValue(HKCU, "Software\\Old\\Sub", "V", RegType::REG_SZ, Variant("x"));
    // The target exists on purpose: a rename that cleared it before asking for permission would
    // lose it here.
    r->CreateKey(HKCU, "Software\\Target");
    const QByteArray before = userHive();
    const QStringList tempBefore = temporaryFiles();
    EXPECT_FALSE(r->RenameKey(HKCU, "Software\\Old", "Software\\Target"));
    // One question covers both saving and restoring.
    EXPECT_EQ(policy->asked, 1);
    EXPECT_EQ(userHive(), before);
    EXPECT_EQ(temporaryFiles(), tempBefore);
}

TEST_F(RegistryTest, RenameRefusesKeysInsideEachOther)
{
    auto r = make();
    r->WriteValue(HKCU, "Software\\A\\B\\B", "V", RegType::REG_SZ, Variant("deep"));
    const QByteArray before = userHive();
    // These pairs are the same key, a target below its source, or a source below its target.
    // Replacing the target would delete the source in the last case, and removing the source would
    // delete the new target in the second. The second row shows that case and a closing backslash
    // make no difference.
    struct Case { const char *source, *target; };
    // clang-format off
    const Case cases[] = {
        {"Software\\A",    "Software\\A"},
        {"Software\\A",    "software\\a\\"},
        {"Software\\A",    "Software\\A\\B\\New"},
        {"Software\\A\\B", "Software\\A"},
        {"Software\\A\\B", "Software"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        EXPECT_FALSE(r->RenameKey(HKCU, c.source, c.target));
        EXPECT_EQ(userHive(), before);
    }
    // The overlap is found before the policy is consulted.
    EXPECT_EQ(policy->asked, 0);
    // Names that only begin alike are separate keys.
    EXPECT_TRUE(r->RenameKey(HKCU, "Software\\A", "Software\\AB"));
    // The check must compare whole path parts: "Software\AB" begins with "Software\A" but does not
    // lie inside it.
    EXPECT_EQ(r->ReadValue(HKCU, "Software\\AB\\B\\B", "V"), Variant("deep"));
}

TEST_F(RegistryTest, RenameOfAMissingSourceIsRefused)
{
    auto r = make();
    r->CreateKey(HKCU, "Software\\Target");
    const QByteArray before = userHive();
    // The source is checked before the target is touched, otherwise the existing target would be
    // lost with nothing to put in its place.
    EXPECT_FALSE(r->RenameKey(HKCU, "Software\\Missing", "Software\\Target"));
    EXPECT_EQ(userHive(), before);
}

TEST(RegistryPrivileges, WritableHiveMayBeSavedAndRestored)
{
    TestDir dir;
    const brantel::WritableHivePolicy policy;
    EXPECT_TRUE(policy.mayBackupAndRestore(dir.write("user.reg", "x")));
    // A hive that was not saved yet has no file, so its folder decides.
    EXPECT_TRUE(policy.mayBackupAndRestore(dir.path("not-yet.reg"))); // its folder is writable
    const QString file = dir.write("file", "x");
    // Here a plain file stands where a folder is needed, so nothing could be created below it.
    EXPECT_FALSE(policy.mayBackupAndRestore(file + "/sub/user.reg"));
    EXPECT_FALSE(policy.mayBackupAndRestore(""));
}

} // namespace
