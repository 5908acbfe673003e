// SPDX-License-Identifier: MIT
// The catalogue's statements against a scratch copy of the shipped
// database: what each finds, changes and stores in LastSql, with apostrophes,
// Chinese values, NULL and empty issue dates and duplicate paths.

#include "main/catalogue/catalogue.h"

#include "platform/filenames/filenames.h"
#include "platform/sqlite/database.h"
#include "programfolder.h"
#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using sketra::test::kGbkTest;
using namespace sketra::catalogue;
using sketra::test::TestDir;

QString u(const char16_t *s) { return QString::fromUtf16(s); }

// Works over two separate connections to one scratch file. raw() sets rows up and checks them
// without going through the catalogue's code, while the Catalogue from open() is the code under
// test and writes its statement texts into lastSql. Googletest builds a new fixture for each test,
// so no rows or texts carry over from one test to the next.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy has to be in the folder before raw() or open() is first called, since both open
        // the file there.
        sketra::test::catalogueCopy(dir.path());
    }

    // Adds a row as another program might have, straight into the table.
    void add(const QString &fname, const QVariantMap &values = {})
    {
        // Inserting Fname last makes the fname argument win over a Fname in values. Fid becomes 1
        // unless the caller gives one.
        QVariantMap all = values;
        all.insert("Fname", fname);
        if (!all.contains("Fid"))
            all.insert("Fid", 1);
        QStringList names, marks;
        QVariantList bound;
        // One pass fills all three lists, so the nth name, mark and value belong together. The map
        // runs in key order: F1 given for a path makes "insert into dwc (F1,Fid,Fname) values
        // (?,?,?)".
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            names.append(it.key());
            marks.append("?");
            bound.append(it.value());
        }
        // Column names cannot be bound as parameters and are joined into the text. The values are
        // bound, so apostrophes in a path need no doubling here.
        raw().prepare("insert into dwc (" + names.join(',') + ") values (" + marks.join(',') + ")")
            .bindAll(bound)
            .run();
    }

    // The values of one column of every row of a path, oldest first.
    QStringList column(const QString &fname, const QString &name)
    {
        // The column name goes into the statement as it stands, so it has to come from the test
        // itself. Several rows of one path come back as several entries, which is how the tests
        // see duplicates and their order.
        sqlite::Statement s = raw().prepare("select " + name + " from dwc where Fname = ? order by rowid");
        s.bindText(1, fname);
        QStringList out;
        // NULL is asked for before the text is read, so a NULL shows as "<null>" and an empty text
        // as "". The catalogue's own Record reads both as empty.
        while (s.step())
            out.append(s.isNull(0) ? QStringLiteral("<null>") : s.text(0));
        return out;
    }

    // Counts duplicates too, since column() gives one entry per row.
    int rows(const QString &fname) { return int(column(fname, "Fname").size()); }

    int allRows()
    {
        sqlite::Statement s = raw().prepare("select count(*) from dwc");
        s.step();
        return int(s.integer(0));
    }

    // Opens the connection at the first call and keeps it for the rest of the test. As it is not
    // the catalogue's connection, it sees only what the catalogue has committed.
    sqlite::Database &raw()
    {
        if (!m_raw) {
            m_raw.emplace(sqlite::Database::open(file));
            // The rows set up here need not survive a power cut.
            m_raw->execute("PRAGMA synchronous = OFF");
        }
        return *m_raw;
    }

    // Hands over the address of lastSql, so catalogues opened this way in one test would overwrite
    // each other's text. The tests that need a second connection build that one without the
    // pointer.
    Catalogue open() { return Catalogue(connectionString(dir.path()), &lastSql); }

    // Has to stay above file, whose initialiser calls dir.path(): members are initialised in the
    // order of their declaration.
    TestDir dir;
    QString file = dir.path("imageDB.dat");
    QString lastSql;

private:
    // Declared last and so destroyed first: the connection is closed before dir is destroyed.
    std::optional<sqlite::Database> m_raw;
};

TEST(CatalogueConnection, NamesTheDatabaseInTheProgramFolder)
{
    EXPECT_EQ(connectionString("/opt/sketra/"), "/opt/sketra/imageDB.dat");
}

TEST_F(CatalogueTest, TheShippedDatabaseHoldsAnEmptyTableWithItsIndex)
{
    sqlite::Statement cols = raw().prepare("select name from pragma_table_info('dwc') order by cid");
    QStringList names;
    while (cols.step())
        names.append(cols.text(0));
    // The order matters as well as the names. F11 stands after Fname because a column added to an
    // existing table goes to its end, and the copy's insert text lists its values by position in
    // this order.
    EXPECT_EQ(names.join(','), "Fid,F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,FPath,Fname,F11");

    // The join gives one row for each pair of index and indexed column, so a count of 1 means that
    // one index covers Fname, whatever its name.
    sqlite::Statement index = raw().prepare(
        "select count(*) from pragma_index_list('dwc') l join pragma_index_info(l.name) i where i.name = 'Fname'");
    ASSERT_TRUE(index.step());
    EXPECT_EQ(index.integer(0), 1);
    EXPECT_EQ(allRows(), 0);
}

TEST_F(CatalogueTest, AMissingDatabaseIsAnErrorAndIsNotMade)
{
    TestDir empty;
    try {
        Catalogue c(connectionString(empty.path()));
        FAIL() << "opened a missing database";
    } catch (const Error &e) {
        EXPECT_EQ(e.number, EngineFailure);
        EXPECT_FALSE(e.description.isEmpty());
    }
    // A failed open must not leave a new empty file behind, which the next open would take for a
    // catalogue.
    EXPECT_FALSE(QFile::exists(empty.path("imageDB.dat")));
}

TEST_F(CatalogueTest, TheLookupFindsTheFirstRowOfExactlyThatPath)
{
    const QString path = u(u"/图纸/O'Neil's/总图 1.dwg");
    add(path, {{"F1", u(u"张三")}, {"F9", QVariant()}, {"F10", "line 1\nline 2"}, {"F11", u(u"结构")},
               {"FPath", u(u"/图纸/O'Neil's/")}});
    // A second row of the same path, so that the check on F1 below shows the earlier row being
    // returned.
    add(path, {{"F1", "second"}});
    add("/a/X.dwg", {{"F1", "upper"}});
    add("/a/b.dwg", {{"F1", "plain"}, {"F9", ""}});

    Catalogue c = open();
    const std::optional<Record> r = c.find(path);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[Column::F1], u(u"张三"));
    EXPECT_EQ((*r)[Column::F9], "");  // NULL reads as the empty text
    EXPECT_EQ((*r)[Column::F10], "line 1\nline 2");
    EXPECT_EQ((*r)[Column::F11], u(u"结构"));
    EXPECT_EQ((*r)[Column::Fid], "1");
    EXPECT_EQ((*r)[Column::FPath], u(u"/图纸/O'Neil's/"));
    // The shown text doubles each apostrophe: O'Neil's becomes O''Neil''s.
    EXPECT_EQ(lastSql, u(u"Select * from dwc where FName = '/图纸/O''Neil''s/总图 1.dwg'"));

    struct Case { QString path; bool found; };
    const Case cases[] = {
        {"/a/x.dwg", false},   // another file on Linux
        {"/a/X.dwg", true},
        {"/a/b.dwg ", false},  // a name ending in a blank is another file
        {" /a/b.dwg", false},
        {"/a/b.dwg", true},
        {"", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.path.toStdString());
        EXPECT_EQ(c.find(k.path).has_value(), k.found);
    }
    // This row holds an empty F9 and the one above a NULL, yet both read as "". A reader of a
    // Record cannot tell them apart.
    EXPECT_EQ((*c.find("/a/b.dwg"))[Column::F9], "");
}

TEST_F(CatalogueTest, LookingUpManyFilesAtOnceFindsWhatEachLookupFinds)
{
    QStringList paths;
    // Every third path gets a row, so 200 of the 600 have one, and every ninth gets a second row
    // after it. Hits, misses and duplicates are thus spread over the whole range.
    for (int i = 0; i < 600; ++i) {  // more than one statement's worth
        const QString p = QString::fromUtf16(u"/页/图%1's.dwg").arg(i);
        paths.append(p);
        if (i % 3 == 0)
            add(p, {{"F1", QString::number(i)}});
        if (i % 9 == 0)
            add(p, {{"F1", "later"}});
    }
    add("/a/b.dwg", {{"F1", "plain"}});
    // Adds near misses (a trailing blank, another case), an empty path and a path asked for twice.
    // paths[3] has a row, so both of its positions must be filled.
    paths += {"/a/b.dwg ", "/a/b.dwg", paths[3], "", "/a/B.dwg"};

    Catalogue c = open();
    const std::vector<std::optional<Record>> all = c.findAll(paths);
    // However the lookups are grouped, LastSql ends with the single lookup text of the last path
    // in the list.
    EXPECT_EQ(lastSql, "Select * from dwc where FName = '/a/B.dwg'");
    ASSERT_EQ(all.size(), size_t(paths.size()));
    // The answers stand in the order of the paths, one for each, empty where there is no row.
    // find() serves as the yardstick for every position.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const std::optional<Record> one = c.find(paths[i]);
        // Has to stop the test on a difference, because the comparison below dereferences both
        // results.
        ASSERT_EQ(all[size_t(i)].has_value(), one.has_value());
        if (one) {
            EXPECT_EQ(all[size_t(i)]->values, one->values);
        }
    }
    EXPECT_EQ((*all[3])[Column::F1], "3");
    // Path 9 is divisible by 3 and by 9 and so has two rows. The first one, "9", must win over
    // "later".
    EXPECT_EQ((*all[9])[Column::F1], "9");
    EXPECT_TRUE(c.findAll({}).empty());
    // No transaction may stay open after findAll(), or the connection would go on holding its lock
    // on the file.
    EXPECT_FALSE(c.database().inTransaction());
}

TEST_F(CatalogueTest, EachLookupKeepsItsOwnText)
{
    Catalogue c = open();
    // The three forms differ only in the case of the names and in the blanks around the equals
    // sign. SQLite ignores both, but the text is compared exactly.
    struct Case { Lookup form; const char *text; };
    const Case cases[] = {
        {Lookup::Path, "Select * from dwc where FName = '/a/it''s.dwg'"},
        {Lookup::Properties, "Select * from Dwc where FName='/a/it''s.dwg'"},
        {Lookup::CopySource, "Select * from dwc where Fname = '/a/it''s.dwg'"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        // The blanks around the path are missing from the expected text. LastSql shows the trimmed
        // path, although the lookup itself takes blanks as part of the name: "/a/b.dwg " does not
        // find "/a/b.dwg".
        c.find(" /a/it's.dwg ", k.form);
        EXPECT_EQ(lastSql, k.text);
    }
}

TEST_F(CatalogueTest, AValueThatLooksLikeSqlIsStoredAndFoundAsText)
{
    // Pasted into a statement without doubling the apostrophe, this would end the value list after
    // x and run the rest as a statement of its own.
    const QString evil = "x'); drop table dwc;--";
    const QString path = "/d/" + evil + ".dwg";
    Catalogue c = open();
    EXPECT_TRUE(c.writeRecord(path, {{Column::Fid, 1}, {Column::Fname, path}, {Column::F1, evil}}));
    // A write leaves the text of its lookup in LastSql, not that of an insert or update.
    EXPECT_EQ(lastSql, "Select * from dwc where FName = '/d/x''); drop table dwc;--.dwg'");

    const std::optional<Record> r = c.find(path);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[Column::F1], evil);

    SearchStatement s;
    s.addContains(1, evil);
    EXPECT_EQ(c.search(s), QStringList{path});
    EXPECT_EQ(c.search(s).size(), 1);

    // The new path comes first and the old one last. The delete that follows uses the new path, so
    // the empty table below shows that both calls matched the odd name as plain text.
    c.rename("/d/" + evil + "2.dwg", "/d/", path);
    c.remove({"/d/" + evil + "2.dwg"});
    EXPECT_EQ(allRows(), 0);
    // The table is still there.
    EXPECT_NO_THROW(c.find(path));
}

TEST_F(CatalogueTest, ARenameMovesTheRecordsOfThePath)
{
    const QString old = u(u"/项目/a'1.dwg");
    add(old, {{"F1", "one"}, {"FPath", u(u"/项目/")}});
    add(old, {{"F1", "two"}});
    add("/other.dwg", {{"F1", "other"}});

    Catalogue c = open();
    // The middle argument is stored in FPath as given and is not worked out from the new path.
    // Here it is still the old folder, /项目/, while the file moves to /新/.
    c.rename(u(u"/新/b.dwg"), u(u"/项目/"), old);
    EXPECT_EQ(lastSql, u(u"Update dwc set Fname='/新/b.dwg',FPath='/项目/' where Fname='/项目/a''1.dwg'"));
    EXPECT_EQ(rows(old), 0);
    // Both rows of the old path move, and they keep their order.
    EXPECT_EQ(column(u(u"/新/b.dwg"), "F1"), (QStringList{"one", "two"}));
    EXPECT_EQ(column(u(u"/新/b.dwg"), "FPath"), (QStringList{u(u"/项目/"), u(u"/项目/")}));
    EXPECT_EQ(column("/other.dwg", "F1"), QStringList{"other"});
}

TEST_F(CatalogueTest, ARenameOntoAStaleRowLeavesOneRecordForThePath)
{
    add("/a/old.dwg", {{"F1", "mine"}});
    add("/a/new.dwg", {{"F1", "stale"}});
    Catalogue c = open();
    // The target already has a row left from another file. It has to go, or the stale row, if it
    // came first, would be the one a lookup returns.
    c.rename("/a/new.dwg", "/a/", "/a/old.dwg");
    EXPECT_EQ(column("/a/new.dwg", "F1"), QStringList{"mine"});
    EXPECT_EQ(allRows(), 1);
}

TEST_F(CatalogueTest, ARenameWithoutARecordLeavesTheTableAsItWas)
{
    add("/a/new.dwg", {{"F1", "stale"}});
    add("/a/same.dwg", {{"F1", "same"}});
    Catalogue c = open();
    // The old path has no row, so there is nothing to move and the row at the target must survive.
    // Clearing the target without looking at the source first would lose it.
    c.rename("/a/new.dwg", "/a/", "/a/none.dwg");
    EXPECT_EQ(column("/a/new.dwg", "F1"), QStringList{"stale"});
    // Onto its own path a record stays.
    c.rename("/a/same.dwg", "/a/", "/a/same.dwg");
    EXPECT_EQ(column("/a/same.dwg", "F1"), QStringList{"same"});
    // A name with a trailing blank is renamed as it is, not as the file
    // without the blank.
    c.rename("/a/moved.dwg", "/a/", "/a/same.dwg ");
    EXPECT_EQ(rows("/a/same.dwg"), 1);
    EXPECT_EQ(rows("/a/moved.dwg"), 0);
}

TEST_F(CatalogueTest, ADeleteRemovesTheRecordsOfEveryFile)
{
    const QStringList gone = {"/a/1.dwg", u(u"/图/二's.dwg"), "/a/3.dwg"};
    for (const QString &p : gone)
        add(p);
    add(gone[0]);  // a duplicate goes too
    add("/a/keep.dwg");
    add("/a/1.dwg ");

    Catalogue c = open();
    c.remove(gone);
    // One statement names the files in the order given, each with its apostrophes doubled.
    EXPECT_EQ(lastSql, u(u"Delete from dwc where Fname in ('/a/1.dwg','/图/二''s.dwg','/a/3.dwg')"));
    for (const QString &p : gone)
        EXPECT_EQ(rows(p), 0) << p.toStdString();
    EXPECT_EQ(rows("/a/keep.dwg"), 1);
    // The trailing blank makes this another file, so removing "/a/1.dwg" does not reach it.
    EXPECT_EQ(rows("/a/1.dwg "), 1);
}

TEST_F(CatalogueTest, ACopyWithAttributesGivesTheCopyTheSourcesRecord)
{
    // Fid is 7 rather than the 1 that add() fills in, so finding 7 at the copy shows that it came
    // from the source.
    add("/src/a'.dwg", {{"Fid", 7}, {"F1", u(u"李")}, {"F9", "2006-12-27"}, {"F11", u(u"电气")}, {"FPath", "/src/"}});
    // Two rows stand at the destination. Both have to give way to the one copied row.
    add("/dst/a'.dwg", {{"F1", "old"}});
    add("/dst/a'.dwg", {{"F1", "older"}});
    add("/dst/kept.dwg", {{"F1", "kept"}});
    add("/src/same.dwg", {{"F1", "same"}});

    Catalogue c = open();
    // Stands in for the file system. copyRecords() asks its callback whether the copied file is
    // there, and /dst/missing.dwg is left out of this list.
    const QStringList existing = {"/dst/a'.dwg", "/dst/kept.dwg", "/src/same.dwg"};
    c.copyRecords({{"/src/a'.dwg", "/dst/a'.dwg", "/dst/"},
                   {"/src/none.dwg", "/dst/kept.dwg", "/dst/"},    // no record to copy
                   {"/src/a'.dwg", "/dst/missing.dwg", "/dst/"},   // the copy failed
                   {"/src/same.dwg", "/src/same.dwg", "/src/"}},   // pasted onto itself
                  [&](const QString &p) { return existing.contains(p); });

    EXPECT_EQ(column("/dst/a'.dwg", "F1"), QStringList{u(u"李")});
    EXPECT_EQ(column("/dst/a'.dwg", "Fid"), QStringList{"7"});
    EXPECT_EQ(column("/dst/a'.dwg", "F9"), QStringList{"2006-12-27"});
    EXPECT_EQ(column("/dst/a'.dwg", "F11"), QStringList{u(u"电气")});
    // FPath is the one field checked here that does not come from the source: it takes the folder
    // given with the copy, /dst/ instead of /src/.
    EXPECT_EQ(column("/dst/a'.dwg", "FPath"), QStringList{"/dst/"});
    EXPECT_EQ(column("/dst/kept.dwg", "F1"), QStringList{"kept"});
    EXPECT_EQ(rows("/dst/missing.dwg"), 0);
    EXPECT_EQ(column("/src/same.dwg", "F1"), QStringList{"same"});
    EXPECT_EQ(column("/src/a'.dwg", "F1"), QStringList{u(u"李")});
    // The last entry is a file pasted onto itself. Its source is looked up but no insert text
    // follows, so the lookup remains in LastSql.
    EXPECT_EQ(lastSql, "Select * from dwc where Fname = '/src/same.dwg'");
}

TEST_F(CatalogueTest, ACopyShowsThePartsStatements)
{
    add("/src/it's.dwg", {{"F1", "x"}});
    QStringList texts;
    Catalogue c = open();
    // The callback runs between the lookup of the source and the insert, so reading lastSql inside
    // it catches a text that the insert overwrites later. The single entry in texts also shows
    // that it is asked once for this file.
    c.copyRecords({{"/src/it's.dwg", "/dst/it's.dwg", "/dst/"}}, [&](const QString &) {
        texts.append(lastSql);
        return true;
    });
    EXPECT_EQ(texts, QStringList{"Select * from dwc where Fname = '/src/it''s.dwg'"});
    // The insert text names no target columns, so its select has to follow the table's own order.
    // The new folder and path stand in the places of FPath and Fname, with F11 after them.
    EXPECT_EQ(lastSql, "insert into dwc select FID,F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,'/dst/' as FPath,"
                       "'/dst/it''s.dwg' as Fname,F11 from dwc where Fname='/src/it''s.dwg'");
}

TEST_F(CatalogueTest, AFailedCopyIsRolledBackAndLocksNobodyOut)
{
    add("/src/1.dwg", {{"F1", "new"}});
    add("/dst/1.dwg", {{"F1", "before"}});
    add("/dst/2.dwg", {{"F1", "before"}});
    // Lets the first copy succeed and refuses the second, so there is work to undo. The trigger is
    // stored in the database and therefore acts on the catalogue's connection too.
    raw().execute("create trigger refuse before insert on dwc when new.Fname = '/dst/2.dwg' "
                  "begin select raise(abort, 'refused'); end");

    Catalogue c = open();
    try {
        c.copyRecords({{"/src/1.dwg", "/dst/1.dwg", "/dst/"}, {"/src/1.dwg", "/dst/2.dwg", "/dst/"}},
                      [](const QString &) { return true; });
        FAIL() << "the copy did not fail";
    } catch (const Error &e) {
        // The text given to raise() reaches the caller unchanged.
        EXPECT_EQ(e.description, "refused");
    }
    EXPECT_FALSE(c.database().inTransaction());
    // The first copy had already replaced this row when the second failed. Finding "before" again
    // shows that the whole list is one transaction.
    EXPECT_EQ(column("/dst/1.dwg", "F1"), QStringList{"before"});
    EXPECT_EQ(column("/dst/2.dwg", "F1"), QStringList{"before"});

    // Another connection can write at once.
    Catalogue other(connectionString(dir.path()));
    // The first catalogue is still open here. A lock left over from its failed copy would keep
    // this delete from going through.
    other.remove({"/dst/1.dwg"});
    EXPECT_EQ(rows("/dst/1.dwg"), 0);
}

TEST_F(CatalogueTest, ARecordWriteAddsARowOrChangesTheFirst)
{
    Catalogue c = open();
    const QString path = "/p/a.dwg ";
    const QList<Assignment> full = {
        {Column::Fid, 1}, {Column::Fname, path}, {Column::FPath, "/p/"}, {Column::F1, u(u" 王五 ")},
        {Column::F9, QVariant()}, {Column::F10, "a\r\nb"}, {Column::F11, ""},
    };
    const QList<Assignment> partial = {{Column::F2, "checker"}};
    // The result tells whether a row was added: true on the empty table, false when the same path
    // is written again.
    EXPECT_TRUE(c.writeRecord(path, full, partial));
    EXPECT_FALSE(c.writeRecord(path, full, partial));
    // Shown without the trailing blank, although the row that was written and found has it.
    EXPECT_EQ(lastSql, "Select * from dwc where FName = '/p/a.dwg'");

    // Values go in untrimmed; a path with a trailing blank keeps one row of
    // its own and never touches the file without the blank.
    EXPECT_EQ(rows(path), 1);
    EXPECT_EQ(rows("/p/a.dwg"), 0);
    EXPECT_EQ(column(path, "F1"), QStringList{u(u" 王五 ")});
    EXPECT_EQ(column(path, "F2"), QStringList{"checker"});
    // A null QVariant is stored as NULL while the empty text given for F11 stays an empty text, so
    // the two remain different in the table.
    EXPECT_EQ(column(path, "F9"), QStringList{"<null>"});
    EXPECT_EQ(column(path, "F10"), QStringList{"a\r\nb"});
    EXPECT_EQ(column(path, "F11"), QStringList{""});

    // With duplicates only the first row, the one readers see, changes.
    add("/p/dup.dwg", {{"F1", "first"}});
    add("/p/dup.dwg", {{"F1", "second"}});
    EXPECT_FALSE(c.writeRecord("/p/dup.dwg", {{Column::F1, "changed"}}));
    EXPECT_EQ(column("/p/dup.dwg", "F1"), (QStringList{"changed", "second"}));
    EXPECT_EQ((*c.find("/p/dup.dwg"))[Column::F1], "changed");
}

TEST_F(CatalogueTest, TheSearchFindsRowsByAttributesAndIssueDate)
{
    add("/s/1.dwg", {{"F1", u(u"张三")}, {"F11", u(u"结构")}, {"F9", "2006-12-27"}});
    add("/s/2.dwg", {{"F1", "A'B"}, {"F11", u(u"建筑")}, {"F9", "2007-01-05"}});
    add("/s/3.dwg", {{"F1", u(u"张三丰")}, {"F11", u(u"结构")}, {"F9", QVariant()}});
    add("/s/4.dwg", {{"F1", "x"}, {"F11", u(u"给排水结构")}, {"F9", ""}});
    // This second row of /s/1.dwg has no F11 or F9 and meets none of the conditions below. The
    // path is therefore expected once wherever its first row matches.
    add("/s/1.dwg", {{"F1", "dup"}});

    struct Case {
        std::function<void(SearchStatement &)> fill;
        const char16_t *text;
        QStringList found;
    };
    // These are the dates of /s/1.dwg and /s/2.dwg, so a search from d0 to d1 finds both only if
    // each end is included. The dates compare as texts, which works because year, month and day
    // have fixed widths. A NULL or empty F9 falls outside the range.
    const QDate d0(2006, 12, 27), d1(2007, 1, 5);
    // One date alone, whichever end it is, asks for exactly that day; two dates make a range.
    // Blanks around a search text are dropped, and a condition left blank adds nothing. With no
    // condition at all the text is empty and the search finds nothing, rather than every row.
    const QList<Case> cases = {
        {[](SearchStatement &s) { s.addContains(11, u(u"结构")); },
         u"select * from dwc where  F11 like '%结构%' ", {"/s/1.dwg", "/s/3.dwg", "/s/4.dwg"}},
        {[](SearchStatement &s) { s.addContains(1, " A'B "); },
         u"select * from dwc where  F1 like '%A''B%' ", {"/s/2.dwg"}},
        {[](SearchStatement &s) { s.addContains(1, u(u"张三")); s.addContains(11, u(u"结构")); },
         u"select * from dwc where  F1 like '%张三%' and  F11 like '%结构%' ", {"/s/1.dwg", "/s/3.dwg"}},
        {[&](SearchStatement &s) { s.addIssueDate(d0, std::nullopt); },
         u"select * from dwc where  F9 ='2006-12-27' ", {"/s/1.dwg"}},
        {[&](SearchStatement &s) { s.addIssueDate(std::nullopt, d1); },
         u"select * from dwc where  F9 = '2007-01-05' ", {"/s/2.dwg"}},
        {[&](SearchStatement &s) { s.addIssueDate(d0, d1); },
         u"select * from dwc where  F9 >= '2006-12-27' and  F9 <= '2007-01-05' ", {"/s/1.dwg", "/s/2.dwg"}},
        {[&](SearchStatement &s) { s.addContains(11, u(u"结构")); s.addIssueDate(QDate(2006, 1, 1), QDate(2006, 12, 31)); },
         u"select * from dwc where  F11 like '%结构%' and  F9 >= '2006-01-01' and  F9 <= '2006-12-31' ", {"/s/1.dwg"}},
        {[](SearchStatement &s) { s.addContains(2, "   "); s.addIssueDate(std::nullopt, std::nullopt); },
         u"", {}},
    };
    Catalogue c = open();
    for (const Case &k : cases) {
        SCOPED_TRACE(QString::fromUtf16(k.text).toStdString());
        // Conditions add up within a statement, so each case needs a new one.
        SearchStatement s;
        k.fill(s);
        EXPECT_EQ(s.text(), u(k.text));
        EXPECT_EQ(c.search(s), k.found);
        // Holds for the empty statement as well: its search clears the text left by the case
        // before.
        EXPECT_EQ(lastSql, u(k.text));
    }
}

// "测试.dwg" in GBK bytes, the name Qt would make of those bytes (four
// U+FFFD: another, valid name) and a GBK folder.
QString gbkName() { return filenames::toText("/d/" + kGbkTest + ".dwg"); }
QString decoyName() { return u(u"/d/\uFFFD\uFFFD\uFFFD\uFFFD.dwg"); }
QString gbkFolder() { return filenames::toText("/d/" + kGbkTest + "/"); }

TEST_F(CatalogueTest, ANameThatIsNotUtf8HasRowsOfItsOwn)
{
    Catalogue c = open();
    const auto describe = [&](const QString &path, const QString &designer) {
        c.writeRecord(path, {{Column::Fid, 1}, {Column::Fname, path}, {Column::FPath, "/d/"}, {Column::F1, designer}});
    };
    describe(gbkName(), "gbk");
    describe(decoyName(), "decoy");
    describe(u(u"/d/测试.dwg"), "utf8");
    // Three rows mean that the three names were kept apart. Were the GBK bytes turned into
    // replacement characters on the way, the second write would have changed the first row.
    EXPECT_EQ(allRows(), 3);

    for (const auto &[path, designer] : {std::pair{gbkName(), "gbk"}, {decoyName(), "decoy"}, {u(u"/d/测试.dwg"), "utf8"}}) {
        SCOPED_TRACE(designer);
        const std::optional<Record> r = c.find(path);
        ASSERT_TRUE(r);
        EXPECT_EQ((*r)[Column::F1], designer);
        EXPECT_EQ((*r)[Column::Fname], path);  // back to the same bytes
    }
    // Asked for in the opposite order to the writes, so each answer has to be matched by its path
    // and not by the order of the rows.
    const std::vector<std::optional<Record>> page = c.findAll({decoyName(), gbkName()});
    EXPECT_EQ((*page[0])[Column::F1], "decoy");
    EXPECT_EQ((*page[1])[Column::F1], "gbk");
    SearchStatement designer;
    designer.addContains(1, "gbk");
    // The path found has to equal gbkName(), so a search result can be used to reach the file
    // again.
    EXPECT_EQ(c.search(designer), QStringList{gbkName()});

    // A rename, a copy with attributes into a GBK folder and a delete each
    // reach the GBK file's row and no other.
    const QString renamed = filenames::toText("/d/\xB2\xE2.dwg");
    c.rename(renamed, "/d/", gbkName());
    EXPECT_FALSE(c.find(gbkName()));
    EXPECT_EQ((*c.find(renamed))[Column::F1], "gbk");
    // Folder and file name are both GBK here, so FPath as well as Fname has to carry bytes that
    // are not UTF-8.
    const QString copy = gbkFolder() + filenames::toText("\xB2\xE2.dwg");
    c.copyRecords({{renamed, copy, gbkFolder()}}, [](const QString &) { return true; });
    EXPECT_EQ((*c.find(copy))[Column::F1], "gbk");
    EXPECT_EQ((*c.find(copy))[Column::FPath], gbkFolder());
    c.remove({renamed});
    EXPECT_FALSE(c.find(renamed));
    EXPECT_EQ((*c.find(decoyName()))[Column::F1], "decoy");
    EXPECT_EQ((*c.find(u(u"/d/测试.dwg")))[Column::F1], "utf8");
}

TEST_F(CatalogueTest, UtfNamesStayTextsAndOtherNamesAreStoredAsTheirBytes)
{
    // Existing catalogues keep their rows as they are: a UTF-8 path is the
    // text it always was; only a path that cannot be a text is a BLOB.
    add("/d/plain.dwg", {{"F1", "old"}});
    Catalogue c = open();
    c.writeRecord(gbkName(), {{Column::Fname, gbkName()}, {Column::FPath, gbkFolder()}});
    EXPECT_EQ((*c.find("/d/plain.dwg"))[Column::F1], "old");

    // typeof() gives the kind of value SQLite really stored, which the catalogue's own reading
    // hides. The row added first comes first.
    sqlite::Statement s = raw().prepare("select typeof(Fname), Fname, typeof(FPath), FPath from dwc order by rowid");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), "text");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), "blob");
    // Compared as raw bytes, without toText(), so a mistake in that conversion could not cancel
    // itself out.
    EXPECT_EQ(s.value(1).toByteArray(), QByteArray("/d/" + kGbkTest + ".dwg"));
    EXPECT_EQ(s.text(2), "blob");
    EXPECT_EQ(s.value(3).toByteArray(), QByteArray("/d/" + kGbkTest + "/"));
}

TEST_F(CatalogueTest, AnOlderTableWithoutF11GivesTheMissingNameError)
{
    TestDir old;
    {
        // The inner block closes this connection before the catalogue opens the file. The table is
        // made by hand because the shipped copy in dir already has F11.
        sqlite::Database db = sqlite::Database::open(old.path("imageDB.dat"), sqlite::OpenMode::Create);
        db.execute("create table dwc (Fid integer, F1 text, F2 text, F3 text, F4 text, F5 text, F6 text, F7 text,"
                   " F8 text, F9 text, F10 text, FPath text, Fname text);"
                   "insert into dwc (Fid, Fname, F1) values (1, '/o/a.dwg', 'z')");
    }
    Catalogue c(connectionString(old.path()), &lastSql);

    SearchStatement s;
    s.addContains(11, u(u"结构"));
    try {
        c.search(s);
        FAIL() << "the search ran";
    } catch (const Error &e) {
        // Two errors tell the cases apart: MissingName when a statement names a column the table
        // lacks, MissingField when a row that was found lacks one.
        EXPECT_EQ(e.number, MissingName);
        EXPECT_EQ(e.status, com::HRESULT(0x80040E10));
        EXPECT_TRUE(e.description.contains("F11"));
    }
    // The search shows the conditions: everything after the first 23 characters.
    EXPECT_EQ(lastSql.mid(23), u(u"  F11 like '%结构%' "));

    // Reading the record of a file needs every field.
    EXPECT_FALSE(c.find("/o/none.dwg"));
    // The lookup above found no row and so had no field to miss. The error comes only once there
    // is a record to read.
    try {
        c.find("/o/a.dwg");
        FAIL() << "read a record without F11";
    } catch (const Error &e) {
        EXPECT_EQ(e.number, MissingField);
    }
    // The first path has no row and the second one fails, so the error comes from within the list.
    // No transaction may be left open by it, nor by the failing copy below.
    EXPECT_THROW(c.findAll({"/o/none.dwg", "/o/a.dwg"}), Error);
    EXPECT_FALSE(c.database().inTransaction());
    EXPECT_THROW(c.copyRecords({{"/o/a.dwg", "/o/b.dwg", "/o/"}}, [](const QString &) { return true; }), Error);
    EXPECT_FALSE(c.database().inTransaction());
}

TEST_F(CatalogueTest, AListingConnectionDoesNotHoldUpAWriter)
{
    add("/l/a.dwg", {{"F1", "a"}});
    Catalogue page = open();
    // One lookup that finds a row and one that does not. Either would block the writer below if
    // its statement were left unfinished, since that keeps a read lock on the file.
    ASSERT_TRUE(page.find("/l/a.dwg"));
    ASSERT_FALSE(page.find("/l/none.dwg"));

    Catalogue writer(connectionString(dir.path()));
    writer.rename("/l/b.dwg", "/l/", "/l/a.dwg");
    // The connection opened before the rename has to see its result, so lookups must read the
    // table again rather than remember earlier answers.
    EXPECT_FALSE(page.find("/l/a.dwg"));
    EXPECT_TRUE(page.find("/l/b.dwg"));
}

} // namespace
