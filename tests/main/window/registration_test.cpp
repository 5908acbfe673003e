// SPDX-License-Identifier: MIT
// The program's libraries registered at start-up from the registration files
// the build writes beside them, without loading them; and by loading them
// when a file is not their very build's.

#include "main/window/registration.h"

#include "platform/com/activation.h"
#include "platform/com/registrationfile.h"
#include "platform/registry/registry.h"
#include "utility/core/ibrantel.h"
#include "hiverewrites.h"
#include "programfolder.h"
#include "rawnames.h"
#include "testenv.h"
#include "toolrun.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace sketra {
namespace {

using test::TestDir;

// Checks how registerProgramLibraries() registers copies of the three libraries in a fresh folder:
// from a matching registration file when there is one, else by loading the library. Each test
// copies a chosen set of files, registers them, and looks at the returned results and at the
// classes root. loaded() tells whether a copy was mapped into this process, and registrationOf()
// turns registry trees into comparable maps. The results are read by index, so the order of this
// list matters.
const QStringList libraries{BrantelLibrary, ThumbnailLibrary, DDVueLibrary};

// The libraries come first and their registration files after them, so three names become six.
QStringList withRegistrationFiles(const QStringList &names)
{
    QStringList all = names;
    for (const QString &name : names)
        all << name + QLatin1String(com::server::RegistrationFileSuffix);
    return all;
}

// Looks for the full path among the files mapped into this process, so the same library loaded
// from another folder does not count.
bool loaded(const QString &library)
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(library));
}

// Every key and value the classes root holds below `path`, one line each.
void describe(const reg::Snapshot &classes, const QString &path, std::map<QString, QString> &out)
{
    for (const QString &sub : classes.subKeys(path)) {
        const QString key = path.isEmpty() ? sub : path + u'\\' + sub;
        out[key.toLower()] = QString();
        describe(classes, key, out);
    }
}

// Two passes: describe() collects only the keys, then the values of each are joined into its text,
// such as "ThreadingModel=Apartment;". Keys are put in lower case so that a difference in case
// alone is no difference. A root gets an entry whether or not the registry holds it.
std::map<QString, QString> registrationOf(const QStringList &roots)
{
    const auto classes = reg::Registry().snapshot(reg::Root::ClassesRoot);
    std::map<QString, QString> out;
    for (const QString &root : roots) {
        out[root.toLower()] = QString();
        describe(*classes, root, out);
    }
    for (auto &[key, text] : out)
        for (const QString &name : reg::Registry().valueNames(reg::Root::ClassesRoot, key))
            text += name + u'=' + reg::Registry().string(reg::Root::ClassesRoot, key, name).value_or("?") + u';';
    return out;
}

// Every test points the registrations at its own temporary folder, so they are set back to the
// build's folder after each one.
class RegistrationFiles : public ::testing::Test {
protected:
    // The other tests create from the build's own libraries.
    void TearDown() override { registerProgramLibraries(test::binDir()); }
};

TEST_F(RegistrationFiles, EachLibraryIsRegisteredFromItsFileWithoutBeingLoaded)
{
    TestDir dir;
    // The slash is added because library names are appended to the folder directly.
    const QString folder = test::programFolder(dir, withRegistrationFiles(libraries)) + "/";
    const QList<Registration> first = registerProgramLibraries(folder);
    ASSERT_EQ(first.size(), 3);
    for (const Registration &r : first) {
        SCOPED_TRACE(r.library.toStdString());
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_TRUE(r.fromFile);
        EXPECT_FALSE(loaded(r.library));
    }
    const reg::Registry registry;
    const QString control = *registry.string(reg::Root::ClassesRoot, "THUMBNAIL.ThumbNailCtrl.1\\CLSID", {});
    // The path of this copy, which depends on the test's folder, shows that the entry was bound to
    // where the library lies.
    EXPECT_EQ(registry.string(reg::Root::ClassesRoot, "CLSID\\" + control + "\\InprocServer32", {}),
              QFileInfo(folder + ThumbnailLibrary).canonicalFilePath());
    EXPECT_EQ(registry.string(reg::Root::ClassesRoot, "CLSID\\" + control + "\\ToolboxBitmap32", {}),
              QFileInfo(folder + ThumbnailLibrary).canonicalFilePath() + ", 1");
    // As current as a registration the library wrote itself: a later start
    // neither loads nor writes anything.
    for (const Registration &r : registerProgramLibraries(folder)) {
        EXPECT_TRUE(r.current) << r.library.toStdString();
        EXPECT_FALSE(loaded(r.library));
    }
}

TEST_F(RegistrationFiles, LibrariesRegisteredFromTheirFilesAreWrittenInOneRewrite)
{
    TestDir dir;
    const QString folder = test::programFolder(dir, withRegistrationFiles(libraries)) + "/";
    const QFileInfo hive(reg::Registry().hivePath(reg::Root::ClassesRoot));
    // Made before the registration, so that its writes fall within the count.
    test::Rewrites rewrites(hive.absolutePath());
    const QList<Registration> all = registerProgramLibraries(folder);
    ASSERT_EQ(all.size(), 3);
    for (const Registration &r : all)
        EXPECT_TRUE(r.ok() && r.fromFile) << r.library.toStdString();
    // Registering the libraries one by one would rewrite the hive three times.
    EXPECT_EQ(rewrites.of(hive.fileName()), 1);
}

TEST_F(RegistrationFiles, TheFileWritesWhatTheLibraryItselfWrites)
{
    TestDir dir;
    const QString folder = test::programFolder(dir, withRegistrationFiles(libraries)) + "/";
    const QStringList roots{"CLSID\\{ac86501a-1b25-4471-8a50-dbcdddd67a35}",
                            "CLSID\\{95bbb9ab-b004-4bf2-97e6-a08d9b2d9d32}", "THUMBNAIL.ThumbNailCtrl.1",
                            "THUMBNAIL.ThumbNailPropPage.1", "TypeLib\\{06b9ef26-6294-4241-9bb6-7bb0a1df2c4a}",
                            "Interface\\{257242df-db53-43d5-b00f-6ab300061b22}",
                            "Component Categories\\{7dd95801-9882-11cf-9fa9-00aa006c42c4}"};
    const QString library = folder + ThumbnailLibrary;
    // Clears earlier entries first, so that what is captured below comes from the file alone.
    ASSERT_EQ(test::tool("regsvr", {"/u", "/s", library}).code, 0);
    ASSERT_EQ(com::server::registerFromFile(library), com::server::FileRegistration::Registered);
    const auto fromFile = registrationOf(roots);
    // Cleared again, so that the library's own registration starts from the same state and nothing
    // the file wrote can fill a gap in it. The same copy is used both times, so the paths in the
    // values agree.
    ASSERT_EQ(test::tool("regsvr", {"/u", "/s", library}).code, 0);
    ASSERT_EQ(test::tool("regsvr", {"/s", library}).code, 0);
    EXPECT_EQ(fromFile, registrationOf(roots));
    // Keeps two nearly empty registrations from passing as equal: the seven roots alone give seven
    // entries, so keys below them must have been found.
    EXPECT_GT(fromFile.size(), 20u);
}

TEST_F(RegistrationFiles, AFileThatIsNotTheLibrarysVeryBuildIsNotUsed)
{
    TestDir dir;
    const QString folder = test::programFolder(dir, libraries) + "/";
    // The thumbnail control's file, of another build; the viewer's missing;
    // the utility library's in place.
    QByteArray text = test::readAll(test::binDir() + "libthumbnail.so.reg");
    // The marker is 11 characters long, so this is the index of the first character of the id
    // itself.
    const qsizetype id = text.indexOf("; build id ") + 11;
    // Swaps one character for one that is sure to differ, leaving the length and the rest of the
    // file as they were.
    text[id] = text[id] == '0' ? '1' : '0';
    dir.write("program/libthumbnail.so.reg", text);
    QFile::copy(test::binDir() + "libbrantel.so.reg", folder + "libbrantel.so.reg");
    const QList<Registration> all = registerProgramLibraries(folder);
    ASSERT_EQ(all.size(), 3);
    EXPECT_TRUE(all[0].fromFile);
    // Index 1 is the thumbnail control with the altered file, 2 the viewer without one. Both must
    // still succeed, by the slower way.
    for (int i : {1, 2}) {
        SCOPED_TRACE(all[i].library.toStdString());
        EXPECT_TRUE(all[i].ok()) << all[i].error.toStdString();
        EXPECT_FALSE(all[i].fromFile);
        EXPECT_TRUE(loaded(all[i].library)) << "registered by loading it";
    }
}

// From a program folder named in GBK (程序) each library is registered by
// that folder's bytes, from its file or, without one, by loading it; a
// later start finds every registration current, and the utility library
// made from there keeps its log in its own folder.
TEST_F(RegistrationFiles, AProgramFolderNamedInGbkIsRegisteredByItsBytes)
{
    TestDir dir;
    // Leaves out the thumbnail control's registration file, so that one call covers both ways of
    // registering from this folder.
    const QString folder =
        test::programFolder(dir, withRegistrationFiles(libraries), {"libthumbnail.so.reg"}, test::textOf(test::kGbkProgram))
        + "/";
    const QList<Registration> first = registerProgramLibraries(folder);
    ASSERT_EQ(first.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(libraries[i].toStdString());
        EXPECT_TRUE(first[i].ok()) << first[i].error.toStdString();
        EXPECT_EQ(first[i].library, folder + libraries[i]);
        // Only index 1, the thumbnail control, has no file and is loaded instead.
        EXPECT_EQ(first[i].fromFile, i != 1);
    }
    const reg::Registry registry;
    for (const auto &[progId, library] : {std::pair{"Brantel.Brantel", BrantelLibrary},
                                          std::pair{"THUMBNAIL.ThumbNailCtrl.1", ThumbnailLibrary},
                                          std::pair{"DDVueLib.DDVue", DDVueLibrary}}) {
        SCOPED_TRACE(progId);
        // A missing ProgID gives an empty class id, so the comparison below fails for that library
        // and the loop goes on to the next.
        const QString clsid = registry.string(reg::Root::ClassesRoot, QString(progId) + "\\CLSID", {}).value_or("");
        EXPECT_EQ(registry.string(reg::Root::ClassesRoot, "CLSID\\" + clsid + "\\InprocServer32", {}),
                  folder + library);
    }
    // Holds for the library registered by loading as well as for the two registered from their
    // files.
    for (const Registration &r : registerProgramLibraries(folder))
        EXPECT_TRUE(r.current) << r.library.toStdString();

    // Creation goes by the class id, so it follows the registration just made to the library in
    // this folder.
    const auto root = com::create<brantel::_Brantel>(brantel::CLSID_Brantel.toString());
    // Drops the slash added to the folder above, as the log's path has none.
    EXPECT_EQ(root->Log()->Path(), folder.chopped(1));
}

} // namespace
} // namespace sketra
