// SPDX-License-Identifier: MIT
// The catalogue's shape: the build puts the empty catalogue only where
// there is none, and the start brings an older catalogue up to the schema
// with every row, or refuses one of another shape and leaves it alone.

#include "main/catalogue/catalogue.h"
#include "main/catalogue/catalogueschema.h"
#include "main/catalogue/journal.h"
#include "platform/sqlite/database.h"
#include "programfolder.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace sketra {
namespace {

using catalogue::Column;
using test::readAll;
using test::TestDir;

// What the build runs for the program folder's catalogue.
void placeCatalogue(const QString &empty, const QString &catalogue)
{
    // Runs the placing script in a process of its own. The -D values have to stand before -P,
    // because CMake sets them before it runs the script only in that order.
    QProcess cmake;
    cmake.start(QStringLiteral(SKETRA_CMAKE), {"-DEMPTY=" + empty, "-DCATALOGUE=" + catalogue, "-P",
                                               QStringLiteral(SKETRA_PLACECATALOGUE)});
    // A failed ASSERT leaves only this helper. The calling test goes on, and its own checks then
    // run on whatever is in the folder.
    ASSERT_TRUE(cmake.waitForFinished(120000));
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
}

QStringList columnsOf(const QString &file, const QString &table)
{
    QStringList names;
    sqlite::Database db = sqlite::Database::open(file, sqlite::OpenMode::ReadOnly);
    sqlite::Statement s = db.prepare("select name from pragma_table_info(?) order by cid");
    s.bindText(1, table);
    while (s.step())
        names << s.text(0);
    return names;
}

TEST(CatalogueSchema, TheBuildPutsTheEmptyCatalogueOnlyWhereThereIsNone)
{
    TestDir dir;
    const QString catalogue = dir.path("bin/imageDB.dat");
    dir.mkdir("bin");
    placeCatalogue(test::emptyCatalogue(), catalogue);
    ASSERT_EQ(readAll(catalogue), readAll(test::emptyCatalogue()));
    // The catalogue is a temporary, so its connection is closed at the end of this statement,
    // before the bytes are read for withRow.
    catalogue::Catalogue(catalogue).writeRecord(
        "/srv/图纸/a.dwg", {{Column::Fid, 1}, {Column::Fname, "/srv/图纸/a.dwg"}, {Column::F1, "张工"}});
    const QByteArray withRow = readAll(catalogue);

    // The schema changed (an index more), and the build runs again.
    const QString newer = dir.path("newer.dat");
    ASSERT_TRUE(QFile::copy(test::emptyCatalogue(), newer));
    // The extra index makes this file differ from the first empty catalogue. The last check can
    // then tell which of the two was put in place.
    sqlite::Database::open(newer).execute("create index dwc_F1 on dwc (F1)");
    placeCatalogue(newer, catalogue);
    EXPECT_EQ(readAll(catalogue), withRow);
    EXPECT_EQ(catalogue::Catalogue(catalogue).find("/srv/图纸/a.dwg").value()[Column::F1], "张工");

    // Removed, it is made again.
    QFile::remove(catalogue);
    placeCatalogue(newer, catalogue);
    EXPECT_EQ(readAll(catalogue), readAll(newer));
}

// How many names the file has.
nlink_t linksOf(const QString &file)
{
    struct stat st{};
    // A file that cannot be looked up counts as 0 names, which fails the test's comparison with 1.
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_nlink : 0;
}

TEST(CatalogueSchema, TheProgramFolderHoldsTheCatalogueUnderItsOwnNameOnly)
{
    // A folder without a catalogue; one with the user's catalogue and the
    // second name of it that a build killed between its link and its unlink
    // left behind.
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "a stale second name" : "no catalogue");
        TestDir dir;
        const QString bin = dir.mkdir("bin");
        const QString catalogue = bin + "imageDB.dat";
        QByteArray before;
        if (stale) {
            ASSERT_TRUE(QFile::copy(test::emptyCatalogue(), catalogue));
            QFile::setPermissions(catalogue, QFile::ReadOwner | QFile::WriteOwner);
            catalogue::Catalogue(catalogue).writeRecord(
                "/srv/图纸/a.dwg", {{Column::Fid, 1}, {Column::Fname, "/srv/图纸/a.dwg"}, {Column::F1, "张工"}});
            const QByteArray name = QFile::encodeName(catalogue);
            // A hard link: both names lead to the same file, so its link count is 2 until the
            // second name is removed.
            ASSERT_EQ(::link(name.constData(), (name + ".tmp").constData()), 0);
            before = readAll(catalogue);
        }
        placeCatalogue(test::emptyCatalogue(), catalogue);
        // Hidden and system entries are listed too, so a leftover under any name in the folder
        // shows up.
        EXPECT_EQ(QDir(bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"imageDB.dat"});
        // The listing covers only this folder. The link count would also give away a second name
        // somewhere else.
        EXPECT_EQ(linksOf(catalogue), nlink_t(1));
        // The user's catalogue has to keep its bytes while its second name goes. Without one, the
        // empty catalogue is put there.
        EXPECT_EQ(readAll(catalogue), stale ? before : readAll(test::emptyCatalogue()));
    }
}

TEST(CatalogueSchema, TheShippedCatalogueIsInShapeAndOnlyRead)
{
    TestDir dir;
    const QString file = test::catalogueCopy(dir.path());
    const QByteArray before = readAll(file);
    catalogue::bringUpToDate(file);
    // Comparing bytes also catches a rewrite that would leave the same rows behind.
    EXPECT_EQ(readAll(file), before);
}

TEST(CatalogueSchema, AnOlderCatalogueGetsWhatTheSchemaAddsAndKeepsEveryRow)
{
    TestDir dir;
    const QString file = dir.path("imageDB.dat");
    {
        // Without the discipline column F11, its index and the journal.
        sqlite::Database db = sqlite::Database::open(file, sqlite::OpenMode::Create);
        // This connection ends with the inner block, so the upgrade below finds the file closed.
        db.execute("create table dwc (Fid integer, F1 text, F2 text, F3 text, F4 text, F5 text, F6 text, F7 text,"
                   " F8 text, F9 text, F10 text, FPath text, Fname text);"
                   "insert into dwc (Fid, Fname, F1) values (1, '/o/a.dwg', 'z'), (1, '/o/b.dwg', 'y')");
    }
    catalogue::bringUpToDate(file);
    // F11 is added at the end, which gives the same column order as the shipped catalogue.
    EXPECT_EQ(columnsOf(file, "dwc").join(','), "Fid,F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,FPath,Fname,F11");
    catalogue::Catalogue c(file);
    EXPECT_EQ(c.find("/o/a.dwg").value()[Column::F1], "z");
    EXPECT_EQ(c.find("/o/b.dwg").value()[Column::F1], "y");
    // Reading the journal works on the upgraded file and finds no entries, although the old file
    // had no journal.
    EXPECT_TRUE(catalogue::Journal(c).entries().isEmpty());
    sqlite::Statement index = c.database().prepare("select count(*) from sqlite_master where name = 'dwc_Fname'");
    ASSERT_TRUE(index.step());
    EXPECT_EQ(index.integer(0), 1);
    // Ends the read that step() began. Left standing, it would hold a lock on the file while the
    // second bringUpToDate() works on it through a connection of its own.
    index.reset();
    // A second start finds it in shape.
    const QByteArray once = readAll(file);
    catalogue::bringUpToDate(file);
    EXPECT_EQ(readAll(file), once);
}

TEST(CatalogueSchema, ACatalogueOfAnotherShapeIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char *name;
        const char *table;
    };
    // The older table above lacks only the last column and can be completed. These cannot: the
    // first differs in the name of its second column, the second in the type of its first, and the
    // third has every column of the schema and then F12.
    const Case cases[] = {
        {"a column renamed", "create table dwc (Fid integer, Designer text)"},
        {"a column of another type", "create table dwc (Fid text)"},
        {"more columns than the schema's", "create table dwc (Fid integer, F1 text, F2 text, F3 text, F4 text,"
                                           " F5 text, F6 text, F7 text, F8 text, F9 text, F10 text, FPath text,"
                                           " Fname text, F11 text, F12 text)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        const QString file = dir.path("imageDB.dat");
        // The temporary connection is closed at the end of this statement, so the bytes read next
        // are the finished file.
        sqlite::Database::open(file, sqlite::OpenMode::Create).execute(c.table);
        const QByteArray before = readAll(file);
        try {
            catalogue::bringUpToDate(file);
            // Notes the failure without leaving the test, unlike FAIL(), so the byte comparison
            // and the remaining cases still run.
            ADD_FAILURE() << "taken as it is";
        } catch (const catalogue::Error &e) {
            // All three shapes give the same message, which names the file without its folder.
            EXPECT_EQ(e.description,
                      "imageDB.dat: 数据文件中的表“dwc”与本版本Sketra的结构不同, 无法自动转换。数据文件没有被改动。");
        }
        // Checked after the error, so a change begun before the refusal would show here.
        EXPECT_EQ(readAll(file), before);
    }
}

} // namespace
} // namespace sketra
