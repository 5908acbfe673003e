// SPDX-License-Identifier: MIT
// The library as its callers meet it: registered with regsvr, created by
// class identifier or ProgID, called early bound and from a shell.

#include "utility/brantellib.h"
#include "utility/core/ibrantel.h"

#include "platform/com/activation.h"
#include "platform/codepage/codepage.h"
#include "platform/registry/registry.h"
#include "testenv.h"
#include "toolrun.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using sketra::test::TestDir;
using sketra::test::readAll;

using sketra::test::tool;
using sketra::test::ToolRun;

// Runs the built library the way outside callers do, with the regsvr and comcall tools as separate
// processes and once by loading it into the test itself. Registration writes the classes into the
// registry, creation looks them up there, and calls then go through the created object. The tests
// therefore register first wherever they need a class, and the fixture removes the entries around
// each of them. Expected output is compared as the tools print it.
QString library() { return sketra::test::libraryPath("libbrantel.so"); }

// Read as raw bytes, to show that registering twice leaves the stored file unchanged.
QString systemHive() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/sketra/registry/system.reg"; }

// Unregistering before a test as well as after it clears what an interrupted run left behind. The
// exit codes are ignored, since there may be nothing to remove.
class Registration : public ::testing::Test {
protected:
    void SetUp() override { tool("regsvr", {"/u", "/s", library()}); }
    void TearDown() override { tool("regsvr", {"/u", "/s", library()}); }
};

// The library file carries its version and its self-registration mark, as
// its version resource does elsewhere: readable with `strings`.
TEST(VersionResource, TheLibraryFileCarriesItsVersionAndSelfRegistrationMark)
{
    const QByteArray file = readAll(library());
    // The length is given because the record holds NULs; without it the array would end after the
    // first entry. 133 counts the written NUL after the last entry too.
    const QByteArray record = QByteArray("FileVersion=1.00.0042\0ProductVersion=1.00.0042\0ProductName=BrantelLib\0"
                                         "InternalName=Brantel\0CompanyName=Torvane\xe8\xbd\xaf\xe4\xbb\xb6\0"
                                         "OLESelfRegister\0",
                                         133);
    EXPECT_TRUE(file.contains(record));

    QProcess strings;
    strings.start("strings", {library()});
    // This is also false when the program cannot be started, so a machine without it skips the
    // rest; the byte check above has already run.
    if (!strings.waitForFinished(60000) || strings.exitCode() != 0)
        GTEST_SKIP() << "no strings command";
    const QList<QByteArray> lines = strings.readAllStandardOutput().split('\n');
    // The company name is left out because strings prints runs of ASCII characters by default and
    // that entry has other bytes.
    for (const char *line : {"FileVersion=1.00.0042", "ProductVersion=1.00.0042", "ProductName=BrantelLib",
                             "InternalName=Brantel", "OLESelfRegister"})
        EXPECT_TRUE(lines.contains(line)) << line;
}

TEST_F(Registration, UnregisteredClassesCannotBeCreated)
{
    // Both ways of naming the class must fail alike.
    for (const QString &target : {QStringLiteral("Brantel.Brantel"), brantel::CLSID_Brantel.toString()}) {
        const ToolRun r = tool("comcall", {target, "File.Title", "/a/b.txt"});
        EXPECT_EQ(r.code, 1);
        // This is the standard COM result for a class that is not registered.
        EXPECT_TRUE(r.err.startsWith("error 0x80040154")) << r.err.toStdString();
    }
}

TEST_F(Registration, WritesEveryClassWithTheLibrarysAbsolutePath)
{
    ASSERT_EQ(tool("regsvr", {"/s", library()}).code, 0);
    reg::Registry r;
    const auto &lib = brantel::typeLib();
    // The loops below go over this list, so an empty or shortened one would pass them unnoticed
    // without the count.
    ASSERT_EQ(lib.classes.size(), 18u);
    for (const com::CoClassInfo &c : lib.classes) {
        SCOPED_TRACE(c.name.toStdString());
        // The empty value name is the key's default value, where COM keeps the path of the library
        // to load.
        EXPECT_EQ(r.string(reg::Root::ClassesRoot, "CLSID\\" + c.clsid.toString() + "\\InprocServer32", ""), library());
        EXPECT_EQ(r.string(reg::Root::ClassesRoot, c.progId + "\\CLSID", ""), c.clsid.toString());
    }
    // Log names its interface's earlier identifier.
    EXPECT_TRUE(r.keyExists(reg::Root::ClassesRoot,
                            "CLSID\\{f58135b3-7197-4f79-ab30-40c9f05d45b6}\\Implemented Interfaces\\"
                            "{c8bff682-46e8-4ac2-9feb-d75cc1c02017}"));

    const QByteArray once = readAll(systemHive());
    ASSERT_EQ(tool("regsvr", {"/s", library()}).code, 0);
    // Registering again must not add, reorder or duplicate entries.
    EXPECT_EQ(readAll(systemHive()), once);

    ASSERT_EQ(tool("regsvr", {"/u", "/s", library()}).code, 0);
    for (const com::CoClassInfo &c : lib.classes)
        EXPECT_FALSE(r.keyExists(reg::Root::ClassesRoot, "CLSID\\" + c.clsid.toString()));
    // The type library's key has to go as well as the class keys.
    EXPECT_FALSE(r.keyExists(reg::Root::ClassesRoot, "TypeLib\\" + lib.libid.toString()));
}

TEST_F(Registration, CallsFromAShell)
{
    ASSERT_EQ(tool("regsvr", {"/s", library()}).code, 0);
    EXPECT_EQ(tool("comcall", {"Brantel.Brantel", "File.Title", "/a/b.txt"}).out, "b.txt\n");
    EXPECT_EQ(tool("comcall", {brantel::CLSID_Brantel.toString(), "File.Title", "/a/b.txt"}).out, "b.txt\n");
    // A ";" starts another call in the same run. Booleans print as -1 for true and 0 for false.
    EXPECT_EQ(tool("comcall", {"Brantel.Brantel", "File.IsFolder", "/", ";", "File.Exist", "/no/such"}).out,
              "-1\n0\n");

    TestDir dir;
    // A name ending in "=" sets a property. The path set by the first call must still hold in the
    // second, so both have to reach the same Log object.
    const ToolRun r = tool("comcall", {"Brantel.Brantel", "Log.Path=", dir.path().chopped(1), ";", "Log.Append", "图 hi", "7"});
    EXPECT_EQ(r.out, "7\n") << r.err.toStdString();
    const QByteArray log = readAll(dir.path("BrantelLib.log"));
    EXPECT_TRUE(log.endsWith(codepage::toAnsi(u"\r\n图 hi\r\n\r\n")));

    const ToolRun failed = tool("comcall", {"Brantel.Brantel", "Calendar.Sun2Moon", "2021-02-12"});
    EXPECT_EQ(failed.code, 1);
    // A Basic error number arrives as 0x800A0000 plus the number, here 9.
    EXPECT_TRUE(failed.err.startsWith("error 0x800A0009")) << failed.err.toStdString();
}

TEST_F(Registration, DumpListsSlotsAndDispatchIdentifiers)
{
    // A line gives the interface, slot, dispatch identifier, kind and name. Slots start at 7
    // because IUnknown takes three entries and IDispatch four.
    const ToolRun r = tool("comcall", {"--dump", library()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains("_Brantel 7 0x68030010 get Calendar"));
    EXPECT_TRUE(lines.contains("_Brantel 23 0x68030000 get qxString"));
    EXPECT_TRUE(lines.contains("_Log 7 0x60030002 method Append"));
    EXPECT_TRUE(lines.contains("_Log 13 0x68030003 put MaxLogSizeByKB"));
    EXPECT_TRUE(lines.contains("_File 7 0x6003005d method Append"));
    EXPECT_TRUE(lines.contains("_File 48 0x60030086 method TitleValidate"));
    // The space in the pattern ends the name, so interfaces that merely begin alike are not
    // counted. The counts match the slots: 7 to 48 are 42 entries.
    EXPECT_EQ(lines.filter(QRegularExpression("^_File ")).size(), 42);
    EXPECT_EQ(lines.filter(QRegularExpression("^_Log ")).size(), 7);
    EXPECT_EQ(lines.filter(QRegularExpression("^_Brantel ")).size(), 17);
    // Compared as a whole list, so the order of the slots is checked too. Early-bound callers use
    // the slot number, and moving a method would send them to another one.
    EXPECT_EQ(lines.filter(QRegularExpression("^_CommonDialog ")),
              QStringList({"_CommonDialog 7 0x68030000 get LastError", "_CommonDialog 8 0x60030001 method OpenFile",
                           "_CommonDialog 9 0x60030002 method FileProperties",
                           "_CommonDialog 10 0x60030003 method SaveFile",
                           "_CommonDialog 11 0x60030004 method ChooseColor",
                           "_CommonDialog 12 0x60030005 method BrowseForFolder"}));
}

TEST_F(Registration, EarlyBoundCallsThroughTheLoadedLibrary)
{
    ASSERT_EQ(tool("regsvr", {"/s", library()}).code, 0);
    // The class is found through the registry entries written just above, so registration must
    // come first.
    auto root = com::create<brantel::_Brantel>(brantel::CLSID_Brantel.toString());
    ASSERT_TRUE(root);
    auto file = root->File();
    EXPECT_EQ(file->Title("/a/b.txt"), "b.txt");
    // The root keeps one File object also when it is reached through the library's interfaces.
    EXPECT_EQ(root->File().get(), file.get());
    // A failed call reaches the caller as an error it can catch.
    EXPECT_THROW(file->GetContent("/no/such/folder/x.txt"), com::Error);
}

} // namespace
