// SPDX-License-Identifier: MIT
// The SQLite layer: opening, bound values, transactions, errors.

#include "platform/sqlite/database.h"
#include "platform/sqlite/transaction.h"

#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using sketra::test::TestDir;

// Runs the SQLite layer against a real database file: which paths open, how values are bound, what
// errors carry, and how transactions nest and compete for the file. Each test starts with a table
// t that is already on disk and empty, and opens its own connection to it. Failures arrive as
// sqlite::Error exceptions, and a transaction that leaves its scope without a commit is undone.
class SqliteTest : public ::testing::Test {
protected:
    // The file path is ready here although it is declared further down, because member
    // initialisers run before the constructor body. The connection is local, so none is held over
    // into the test.
    SqliteTest()
    {
        sqlite::Database db = sqlite::Database::open(file, sqlite::OpenMode::Create);
        db.execute("create table t (k text, v)");
    }

    // Counts over the connection it is given, and so includes rows that connection has inserted
    // but not yet committed.
    qint64 count(sqlite::Database &db)
    {
        sqlite::Statement s = db.prepare("select count(*) from t");
        s.step();
        return s.integer(0);
    }

    TestDir dir;
    QString file = dir.path("db.sqlite");
};

TEST_F(SqliteTest, OnlyAnExistingRegularFileOpensWithoutCreate)
{
    const QString fifo = dir.path("fifo");
    // A FIFO exists but is not a regular file. It has to be refused even in Create mode, and
    // without waiting for another process to open its other end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString plain = dir.write("plain", "x");
    struct Case { QString path; sqlite::OpenMode mode; };
    const Case cases[] = {
        {dir.path("missing"), sqlite::OpenMode::ReadWrite},
        {dir.path("missing"), sqlite::OpenMode::ReadOnly},
        {fifo, sqlite::OpenMode::ReadWrite},
        {fifo, sqlite::OpenMode::Create},
        {dir.path(""), sqlite::OpenMode::Create},
        {plain + "/sub", sqlite::OpenMode::Create},
        {"", sqlite::OpenMode::Create},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            sqlite::Database::open(c.path, c.mode);
            // FAIL returns from the test and throws nothing, so the handler below does not mistake
            // it for the expected error.
            FAIL() << "opened";
        } catch (const sqlite::Error &e) {
            EXPECT_EQ(e.code, SQLITE_CANTOPEN);
            EXPECT_FALSE(e.message.isEmpty());
        }
    }
    EXPECT_FALSE(QFile::exists(dir.path("missing")));
}

// A database in a folder named in GBK (程序, where the program keeps its
// catalogue when it lies there) is that folder's file, by its bytes: never
// one in the folder of its U+FFFD spelling, and never a new one.
TEST_F(SqliteTest, ADatabaseInAFolderNamedInGbkIsThatFile)
{
    const QString gbk = sketra::test::textOf(sketra::test::kGbkProgram);
    const QString decoy = QString::fromUtf8(sketra::test::decoyOf(sketra::test::kGbkProgram));
    // The two folders get different row counts, one in the GBK folder and two in the decoy, so the
    // count at the end tells which file was opened.
    for (const QString &folder : {gbk, decoy}) {
        dir.mkdir(folder);
        sqlite::Database db = sqlite::Database::open(dir.path(folder + "/imageDB.dat"), sqlite::OpenMode::Create);
        db.execute("create table t (k text, v)");
        db.execute(folder == gbk ? "insert into t values ('a', 1)" : "insert into t values ('decoy', 1), ('x', 2)");
    }
    // ReadWrite does not create a file, so a wrongly resolved path would throw here and not yield
    // an empty database.
    sqlite::Database db = sqlite::Database::open(dir.path(gbk + "/imageDB.dat"), sqlite::OpenMode::ReadWrite);
    EXPECT_EQ(count(db), 1);
}

TEST_F(SqliteTest, ValuesAreBoundNeverSpliced)
{
    sqlite::Database db = sqlite::Database::open(file);
    sqlite::Statement insert = db.prepare("insert into t (k, v) values (?, ?)");
    struct Case { QString k; QVariant v; bool null; QString text; };
    // The first text would close a quoted literal and drop the table if it were pasted into the
    // SQL. The empty text and the null both read as "", and only isNull tells them apart. Column v
    // has no declared type, so SQLite stores 42 as an integer and gives it back as text on
    // request.
    const Case cases[] = {
        {"quote", QString("it's'); drop table t;--"), false, "it's'); drop table t;--"},
        {"empty", QString(""), false, ""},
        {"null", QVariant(), true, ""},
        {"int", 42, false, "42"},
        {"chinese", QString::fromUtf16(u"设计 "), false, QString::fromUtf16(u"设计 ")},
    };
    for (const Case &c : cases) {
        insert.bind(1, c.k).bind(2, c.v).run();
        // A statement that has been run must be reset before SQLite accepts new bindings on it,
        // here and in the select loop below.
        insert.reset();
    }
    sqlite::Statement select = db.prepare("select v from t where k = ?");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.k.toStdString());
        select.bindText(1, c.k);
        ASSERT_TRUE(select.step());
        EXPECT_EQ(select.isNull(0), c.null);
        EXPECT_EQ(select.text(0), c.text);
        select.reset();
    }
    EXPECT_EQ(count(db), 5);
}

TEST_F(SqliteTest, ErrorsKeepTheEnginesCodeTextAndStatement)
{
    sqlite::Database db = sqlite::Database::open(file);
    try {
        // The unknown column is found while the statement is compiled, so the error comes from
        // prepare with no step taken.
        db.prepare("select nope from t");
        FAIL();
    } catch (const sqlite::Error &e) {
        EXPECT_EQ(e.code, SQLITE_ERROR);
        EXPECT_TRUE(e.message.startsWith("no such column")) << e.what();
        EXPECT_EQ(e.sql, "select nope from t");
    }
    // A second statement after the first is an error, whereas a closing semicolon and blanks are
    // accepted.
    EXPECT_THROW(db.prepare("select 1; select 2"), sqlite::Error);
    EXPECT_NO_THROW(db.prepare("select 1 ; "));
}

TEST_F(SqliteTest, ATransactionNotCommittedIsRolledBack)
{
    sqlite::Database db = sqlite::Database::open(file);
    {
        // The inner braces matter: the transaction is rolled back when t goes out of scope, and
        // the checks after the block depend on that having happened.
        sqlite::Transaction t(db);
        db.execute("insert into t values ('a', 1)");
        EXPECT_TRUE(db.inTransaction());
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(db), 0);
    {
        sqlite::Transaction t(db);
        db.execute("insert into t values ('a', 1)");
        t.commit();
    }
    EXPECT_EQ(count(db), 1);
}

TEST_F(SqliteTest, ATransactionInsideAnotherIsPartOfItAndUndoesOnlyItsOwn)
{
    sqlite::Database db = sqlite::Database::open(file);
    {
        sqlite::Transaction outer(db);
        db.execute("insert into t values ('outer', 1)");
        {
            // Left without a commit, this one undoes its own row and leaves the outer transaction
            // open, so 'outer' and 'inner' make the two rows counted below.
            sqlite::Transaction failed(db);
            db.execute("insert into t values ('undone', 2)");
        }
        {
            sqlite::Transaction inner(db);
            db.execute("insert into t values ('inner', 3)");
            inner.commit();
        }
        EXPECT_TRUE(db.inTransaction());
        EXPECT_EQ(count(db), 2);
        outer.commit();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(db), 2);
    {
        // The outer one rolled back takes the committed inner one with it.
        sqlite::Transaction outer(db);
        // Objects are destroyed in reverse order, so inner ends before outer. Its commit is not
        // final while outer is open, and the count stays at two.
        sqlite::Transaction inner(db);
        db.execute("insert into t values ('gone', 4)");
        inner.commit();
    }
    EXPECT_EQ(count(db), 2);
}

TEST_F(SqliteTest, AWriterWaitsForTheBusyTimeoutThenFails)
{
    sqlite::Database first = sqlite::Database::open(file);
    // The last argument is the busy timeout, kept short because the test has to sit through it.
    sqlite::Database second = sqlite::Database::open(file, sqlite::OpenMode::ReadWrite, 50);
    sqlite::Transaction held(first);
    try {
        // Neither transaction has written anything yet, so the failure shows that the constructor
        // itself claims the write lock and does not leave it to the first insert.
        sqlite::Transaction t(second);
        FAIL() << "two writers at once";
    } catch (const sqlite::Error &e) {
        EXPECT_EQ(e.code, SQLITE_BUSY);
    }
    // Ends the first transaction while its object is still in scope, which frees the lock and lets
    // the second connection begin and commit.
    held.rollback();
    EXPECT_NO_THROW(sqlite::Transaction{second}.commit());
}

} // namespace
