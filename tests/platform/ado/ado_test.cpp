// SPDX-License-Identifier: MIT
// The data objects: connection texts and their translation for the ODBC
// driver manager, and a real SQLite database through its ODBC driver.

#include "platform/ado/connection.h"
#include "platform/ado/connectiontext.h"
#include "platform/ado/datatypes.h"
#include "platform/com/activation.h"

#include "odbcdrivers.h"
#include "programfolder.h"
#include "testenv.h"
#include "toolrun.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace ado;
using sketra::test::TestDir;

// Tests the data objects from the text upwards: connection texts are parsed, quoted, translated
// for ODBC and stripped of passwords without a database, then SqliteTest runs statements and row
// updates against a real file. The later tests cover logins that fail or go unanswered, and the
// same Connection reached by name through IDispatch. Tests that need the ODBC drivers call
// registerOdbcDrivers first and skip when it returns false.
QStringList keysOf(const Attributes &attributes)
{
    QStringList keys;
    for (const Attribute &a : attributes)
        keys << a.key;
    return keys;
}

TEST(ConnectionText, ReadsQuotedValuesAsOneValue)
{
    struct Case {
        const char *text;
        QStringList keys;
        QString lastValue;
    };
    // Inside quotes or braces a semicolon belongs to the value and a doubled closing mark stands
    // for one, so PWD={x;}}y} holds x;}y. Unquoted values lose their outer blanks, as " srv "
    // does. In the last case the empty parts and junk, which has no equals sign, are dropped,
    // while Key= stays with an empty value.
    const std::vector<Case> cases = {
        {"Provider=SQLOLEDB;Password=\"a;b=c\";User ID=u", {"Provider", "Password", "User ID"}, "u"},
        {"PWD={x;}}y};UID=me", {"PWD", "UID"}, "me"},
        {"Password='it''s';Data Source= srv ", {"Password", "Data Source"}, "srv"},
        {"Password=\"say \"\"hi\"\"\"", {"Password"}, "say \"hi\""},
        {";;junk;Key=;Other=1", {"Key", "Other"}, "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Attributes a = parseConnectionText(QString::fromUtf8(c.text));
        EXPECT_EQ(keysOf(a), c.keys);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a.back().value, c.lastValue);
    }
    // The key is asked for in lower case although the text has PWD, so the lookup must ignore
    // case.
    EXPECT_EQ(attributeValue(parseConnectionText("PWD={x;}}y};UID=me"), u"pwd"), "x;}y");
}

TEST(ConnectionText, QuotedValuesReadBackWhole)
{
    // Each value has something that an unquoted text would lose or misread: a separator, the
    // quoting marks themselves, outer blanks, or closing braces that must be doubled.
    for (const QString &value : {QString("a;b"), QString("\"q\""), QString("{x}"), QString(" pad "), QString("}}")}) {
        SCOPED_TRACE(value.toStdString());
        const Attributes a = parseConnectionText("K=" + quoted(value) + ";L=" + braced(value));
        ASSERT_EQ(a.size(), 2u);
        EXPECT_EQ(a[0].value, value);
        EXPECT_EQ(a[1].value, value);
        // The third way round: connectionText must choose quoting of its own that still reads back
        // to the same value.
        EXPECT_EQ(parseConnectionText(connectionText(a)).at(0).value, value);
    }
}

TEST(ConnectionText, TheSqlServerProviderBecomesFreeTdsAttributesEachInBraces)
{
    const QString text = "Provider=SQLOLEDB.1;Password=\"p;UID=evil\";Persist Security Info=False;User ID=sa;"
                         "Initial Catalog=\"库\";Data Source=\"127.0.0.1,1433\";Application Name=BrantelLib";
    const std::optional<QString> odbc = odbcConnectionText(text);
    ASSERT_TRUE(odbc);
    // The provider becomes the FreeTDS driver, the data source is split at its comma into Server
    // and Port, and Persist Security Info is left out. The password keeps its semicolon inside the
    // braces, so ;UID=evil does not turn into an attribute of its own.
    EXPECT_EQ(*odbc, "Driver={FreeTDS};PWD={p;UID=evil};UID={sa};Database={库};Server={127.0.0.1};Port={1433};"
                     "APP={BrantelLib};TDS_Version=7.4;ClientCharset=UTF-8");
    // Parsing the result again shows what a reader of the text gets: one UID key, and the whole
    // password under PWD.
    const Attributes a = parseConnectionText(*odbc);
    EXPECT_EQ(keysOf(a), QStringList({"Driver", "PWD", "UID", "Database", "Server", "Port", "APP", "TDS_Version",
                                      "ClientCharset"}));
    EXPECT_EQ(attributeValue(a, u"PWD"), "p;UID=evil");
}

TEST(ConnectionText, OdbcTextsPassAndUnknownProvidersAreRefused)
{
    // A text that already names a Driver comes back unchanged. With MSDASQL just the Provider part
    // goes, and the quoted password is rewritten in braces, the form ODBC reads.
    EXPECT_EQ(odbcConnectionText("Driver=SQLite3;Database=/a b/c.db"), "Driver=SQLite3;Database=/a b/c.db");
    EXPECT_EQ(odbcConnectionText("Provider=MSDASQL;DSN=x;PWD=\"a;b\""), "DSN=x;PWD={a;b}");
    EXPECT_FALSE(odbcConnectionText("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb"));
}

TEST(ConnectionText, SecretsLeave)
{
    // Both spellings of the password key go, in either case, and the quoted semicolon must not
    // leave b" behind. The other attributes keep their order.
    EXPECT_EQ(withoutSecrets("Provider=SQLOLEDB;Password=\"a;b\";User ID=u;pwd=x;Data Source=s"),
              "Provider=SQLOLEDB;User ID=u;Data Source=s");
}

TEST(DataTypes, ColumnTypesKeepTheirDataTypeNumbers)
{
    // The arguments are ODBC's SQL type codes. The three binary codes must stay apart, because
    // callers can read the number back through a field's Type.
    EXPECT_EQ(columnType(-2).dataType, adBinary);        // SQL_BINARY
    EXPECT_EQ(columnType(-3).dataType, adVarBinary);     // SQL_VARBINARY
    EXPECT_EQ(columnType(-4).dataType, adLongVarBinary); // SQL_LONGVARBINARY
    EXPECT_EQ(columnType(4).dataType, adInteger);
    EXPECT_EQ(columnType(93).dataType, adDBTimeStamp);
    // A code the table does not know falls back to text instead of failing.
    EXPECT_EQ(columnType(12345).kind, ValueKind::Text);
}

class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is then not run, so no test uses conn
        // while it is still null.
        if (!sketra::test::registerOdbcDrivers())
            GTEST_SKIP() << "the SQLite or FreeTDS ODBC driver is not installed";
        conn = com::make<Connection>();
        conn->Open("Driver=SQLite3;Database=" + dir.path("t.db"), {}, {}, -1);
    }

    // Members are destroyed in reverse order, so conn lets go of the database before dir goes.
    // Keep dir declared first.
    TestDir dir;
    com::ComPtr<Connection> conn;
};

TEST_F(SqliteTest, RowsComeWithTheirValuesAndTypes)
{
    EXPECT_EQ(conn->State(), adStateOpen);
    conn->Execute("CREATE TABLE t(id INTEGER PRIMARY KEY, name VARCHAR(20), fixed BLOB, big LONGVARBINARY, "
                  "r DOUBLE, d TIMESTAMP)");
    conn->Execute("INSERT INTO t VALUES(1, '图纸', x'00ff10', NULL, 1.5, '2006-12-27 09:30:15')");
    const auto rs = conn->Execute("SELECT * FROM t");
    ASSERT_EQ(rs->State(), adStateOpen);
    const auto fields = rs->fields();
    ASSERT_EQ(fields->Count(), 6);
    EXPECT_EQ(fields->Item("NAME")->Value(), com::Variant("图纸"));
    EXPECT_EQ(fields->Item(qint32(0))->Value(), com::Variant(qint32(1)));
    EXPECT_EQ(fields->Item("fixed")->Type(), adBinary);
    // The length is given because the first byte is zero; without it the literal would be read as
    // an empty C string.
    EXPECT_EQ(fields->Item("fixed")->Value(), com::Variant(QByteArray("\x00\xff\x10", 3)));
    EXPECT_EQ(fields->Item("big")->Type(), adLongVarBinary);
    EXPECT_TRUE(fields->Item("big")->Value().isNull());
    EXPECT_EQ(fields->Item("r")->Value(), com::Variant(1.5));
    // The text form writes the hour without its leading zero: 09:30:15 is read as 9:30:15.
    EXPECT_EQ(fields->Item("d")->Value().toText(), "2006-12-27 9:30:15");
    EXPECT_THROW(fields->Item("nope"), com::Error);
    // The table has one row, so a single step passes the end. From there a field can no longer
    // give a value and throws.
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF_());
    EXPECT_THROW(fields->Item("name")->Value(), com::Error);
    // A statement that yields no rows to read still returns a recordset, but a closed one.
    EXPECT_EQ(conn->Execute("DELETE FROM t WHERE id = 7")->State(), adStateClosed);
}

TEST_F(SqliteTest, UpdateWritesTheChangedFieldsOfTheRowBack)
{
    conn->Execute("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, data BLOB)");
    conn->Execute("INSERT INTO t VALUES(1, 'a', NULL)");
    conn->Execute("INSERT INTO t VALUES(2, 'b', NULL)");
    // Since 7 is odd, i * 7 cut to a byte runs through all 256 values, zero included, before it
    // repeats. A value cut short at a zero byte or at some buffer size would therefore not compare
    // equal.
    QByteArray bytes(300000, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    {
        const auto rs = conn->Execute("SELECT id, name, data FROM t ORDER BY id");
        // Moves to the row with id 2, so that an Update that always wrote to the first row would
        // be noticed.
        rs->MoveNext();
        rs->fields()->Item("data")->setValue(com::Variant(bytes));
        rs->fields()->Item("name")->setValue("it's; \"x\"");
        // A field gives its new value at once, before Update has sent it to the database.
        EXPECT_EQ(rs->fields()->Item("name")->Value(), com::Variant("it's; \"x\""));
        rs->Update();
    }
    // A fresh query reads the values from the database, not from the recordset that was edited.
    const auto rs = conn->Execute("SELECT name, data FROM t WHERE id = 2");
    EXPECT_EQ(rs->fields()->Item("name")->Value(), com::Variant("it's; \"x\""));
    EXPECT_EQ(rs->fields()->Item("data")->Value(), com::Variant(bytes));
    // The other row must keep its name, which shows that the write was limited to the current row.
    const auto first = conn->Execute("SELECT name FROM t WHERE id = 1");
    EXPECT_EQ(first->fields()->Item("name")->Value(), com::Variant("a"));
}

TEST_F(SqliteTest, ARowWithoutAKeyCannotBeWrittenBack)
{
    // Without a primary key nothing identifies the row to write to. Setting the field is still
    // accepted; it is Update that throws.
    conn->Execute("CREATE TABLE nokey(name TEXT)");
    conn->Execute("INSERT INTO nokey VALUES('a')");
    const auto rs = conn->Execute("SELECT name FROM nokey");
    rs->fields()->Item("name")->setValue("b");
    EXPECT_THROW(rs->Update(), com::Error);
}

TEST_F(SqliteTest, OpenAndClosedStatesAreKept)
{
    // SetUp has already opened the connection, and while it is open neither a second Open nor a
    // new connection string is accepted. After Close, a second Close and Execute throw as well.
    EXPECT_THROW(conn->Open({}, {}, {}, -1), com::Error);
    EXPECT_THROW(conn->setConnectionString("x"), com::Error);
    conn->Close();
    EXPECT_EQ(conn->State(), adStateClosed);
    EXPECT_THROW(conn->Close(), com::Error);
    EXPECT_THROW(conn->Execute("SELECT 1"), com::Error);
}

TEST(Connection, APasswordIsNotKeptAfterOpenEvenWhenItFails)
{
    if (!sketra::test::registerOdbcDrivers())
        GTEST_SKIP() << "the ODBC drivers are not installed";
    const auto conn = com::make<Connection>();
    // Port 1 stands for a place where no server is expected, so that the login fails. Persist
    // Security Info=True asks for the password to be kept, yet it must be gone afterwards while
    // the user name remains.
    conn->setConnectionString("Provider=SQLOLEDB;Password=\"s3cret;x\";User ID=u;Data Source=127.0.0.1,1;"
                              "Persist Security Info=True");
    conn->setConnectionTimeout(2);
    EXPECT_THROW(conn->Open({}, {}, {}, -1), com::Error);
    EXPECT_FALSE(conn->ConnectionString().contains("s3cret"));
    EXPECT_TRUE(conn->ConnectionString().contains("User ID=u"));
}

// A TCP port on 127.0.0.1 where a server accepts connections (the kernel
// completes them) and never says a word.
class SilentServer {
public:
    // The address is zeroed, so the port asked for is 0 and the kernel picks a free one, which
    // getsockname reads back. If any step fails, m_port stays 0, and the test checks for that
    // before it goes on.
    SilentServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(m_fd, 16) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &length) == 0)
            m_port = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(m_fd); }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// The login waits as long as the connection's timeout says, and no longer,
// even when the server never answers. Tried as from a shell, through
// comcall, so that a login that waits for ever can be ended.
TEST(Connection, ALoginThatIsNeverAnsweredEndsAtTheTimeout)
{
    if (!sketra::test::registerOdbcDrivers())
        GTEST_SKIP() << "the ODBC drivers are not installed";
    TestDir program;
    const QString library = sketra::test::programFolder(program, {"libadodb.so"}) + "/libadodb.so";
    // comcall is a process of its own and is given just the name ADODB.Connection, so the library
    // has to be registered before it starts.
    ASSERT_EQ(sketra::test::tool("regsvr", {"/s", library}).code, 0);
    SilentServer server;
    ASSERT_NE(server.port(), 0);

    QProcess comcall;
    QElapsedTimer clock;
    clock.start();
    comcall.start(sketra::test::binDir() + "comcall",
                  {"ADODB.Connection", "ConnectionTimeout=", "2", ";", "Open",
                   QStringLiteral("Provider=SQLOLEDB;User ID=u;Password=p;Initial Catalog=d;Data Source=127.0.0.1,%1")
                       .arg(server.port())});
    // Far beyond the timeout: a login still waiting then waits for ever.
    const bool ended = comcall.waitForFinished(90000);
    const qint64 elapsed = clock.elapsed();
    if (!ended) {
        comcall.kill();
        comcall.waitForFinished();
    }
    // Unregisters before the assertion on ended, because a failed ASSERT returns from the test and
    // would leave the registration behind.
    sketra::test::tool("regsvr", {"/u", "/s", library});
    ASSERT_TRUE(ended) << "the login still waited after 90 s";
    EXPECT_EQ(comcall.exitCode(), 1);
    EXPECT_TRUE(comcall.readAllStandardError().startsWith("error 0x80004005 ADODB.Connection:"));
    // The timeout is 2 seconds; the lower limit of 1.5 leaves room for rounding and still shows
    // that the login waited and was not refused at once.
    EXPECT_GE(elapsed, 1500);
}

TEST(Connection, AnUnknownProviderFailsWithoutConnecting)
{
    const auto conn = com::make<Connection>();
    try {
        conn->Open("Provider=Nope;Data Source=x", {}, {}, -1);
        FAIL() << "opened";
    } catch (const com::Error &e) {
        // The cast lets the status be compared with the literal as an unsigned number, since its
        // top bit is set.
        EXPECT_EQ(quint32(e.status), 0x800A0E7Au);
    }
    EXPECT_EQ(conn->State(), adStateClosed);
}

TEST(Registration, ARegisteredConnectionIsCreatedByItsProgIdAndWorksByName)
{
    if (!sketra::test::registerOdbcDrivers())
        GTEST_SKIP() << "the ODBC drivers are not installed";
    const QString library = QFileInfo(sketra::test::binDir() + "libadodb.so").canonicalFilePath();
    const com::LibraryExports &lib = com::loadLibrary(library);
    ASSERT_EQ(lib.registerServer(), com::S_OK);
    TestDir dir;
    {
        // The inner block releases the connection and all objects taken from it before the server
        // is unregistered.
        const com::ComPtr<com::IDispatch> conn = com::createObject(QStringLiteral("ADODB.Connection"));
        ASSERT_TRUE(conn);
        EXPECT_EQ(com::typeInfoOf(conn.get())->name, "_Connection");
        com::invoke(conn.get(), "Open", com::Method, {"Driver=SQLite3;Database=" + dir.path("r.db")});
        EXPECT_EQ(com::invoke(conn.get(), "State", com::PropertyGet).toI4(), adStateOpen);
        com::invoke(conn.get(), "Execute", com::Method, {"CREATE TABLE t(id INTEGER PRIMARY KEY, b LONGVARBINARY)"});
        com::invoke(conn.get(), "Execute", com::Method, {"INSERT INTO t VALUES(1, x'0a0b')"});
        const auto rs = com::invoke(conn.get(), "Execute", com::Method, {"SELECT b FROM t"}).object();
        const auto fields = com::invoke(rs.get(), "Fields", com::PropertyGet).object();
        const auto field = com::invoke(fields.get(), "Item", com::Method, {qint32(0)}).object();
        EXPECT_EQ(com::invoke(field.get(), "Type", com::PropertyGet).toI4(), adLongVarBinary);
        EXPECT_EQ(com::invoke(field.get(), "Value", com::PropertyGet), com::Variant(QByteArray("\x0a\x0b")));
    }
    EXPECT_EQ(lib.unregisterServer(), com::S_OK);
    // The library is still loaded here, but without its registration the name no longer leads to
    // it.
    EXPECT_THROW(com::createObject(QStringLiteral("ADODB.Connection")), com::Error);
}

} // namespace
