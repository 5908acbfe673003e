// SPDX-License-Identifier: MIT
// DB: connecting with retries against an address where no server listens,
// the connection text, and binary fields of a real SQLite database.

#include "utility/extras/db.h"

#include "utility/core/log.h"

#include "platform/ado/connection.h"
#include "platform/ado/connectiontext.h"
#include "platform/ado/datatypes.h"
#include "platform/codepage/codepage.h"
#include "platform/com/binding.h"
#include "platform/filenames/filenames.h"
#include "platform/ui/scripted.h"

#include "odbcdrivers.h"
#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using brantel::DB;
using com::ComPtr;
using sketra::test::TestDir;

// A caller's form: only a Caption, every change remembered.
class _Form : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{5b0c54a7-2f1e-4c61-9d0a-3f3b8f0e9a11}");
    static constexpr const char *interfaceName = "_Form";
    static const com::InterfaceInfo &typeInfo();
    virtual QString Caption() = 0;
    virtual void setCaption(const QString &value) = 0;

protected:
    // Protected and not virtual: nobody can delete a form through a _Form pointer, so its life is
    // left to the reference count.
    ~_Form() = default;
};

// The starting caption is not in history, which therefore holds just what the code under test
// assigned, in order.
class Form final : public com::Dispatch<_Form> {
public:
    QString Caption() override { return caption; }
    void setCaption(const QString &value) override
    {
        caption = value;
        history << value;
    }
    QString caption = "图纸管理";
    QStringList history;
};

const com::InterfaceInfo &_Form::typeInfo()
{
    // Built on the first call and shared afterwards. The getter and the setter carry the same
    // name, so a late-bound caller sees one property that it can read and write.
    static const com::InterfaceInfo info{"_Form", _Form::iid, {
        com::get<&_Form::Caption>(7, 0, "Caption"),
        com::put<&_Form::setCaption>(8, 0, "Caption", {"Caption"}),
    }};
    return info;
}

// A TCP port on 127.0.0.1 that refuses every connection: bound, never
// listening, held for the test's life so no one else takes it.
class RefusingPort {
public:
    // The zeroed address leaves sin_port at 0, which makes bind pick a free port; getsockname then
    // tells which one. It has to come after bind, since before that there is no port to read.
    RefusingPort()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~RefusingPort() { ::close(m_fd); }
    // SQL Server's notation: a comma, not a colon, separates host and port.
    QString server() const { return QStringLiteral("127.0.0.1,%1").arg(m_port); }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

// Each test gets its own folder, port, log and prompter, so counts of records and prompts start at
// zero.
class DBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip returns from here with db still null. The test body is then not run, but a
        // derived SetUp goes on and has to ask IsSkipped() itself.
        if (!sketra::test::registerOdbcDrivers())
            GTEST_SKIP() << "the SQLite or FreeTDS ODBC driver is not installed";
        // dir.path() ends with a slash; setPath gets the folder without it.
        log->setPath(dir.path().chopped(1));
        // The DB shares this prompter and log, which is how a test scripts the answers and later
        // reads what was asked and recorded.
        db = com::make<DB>(brantel::DBBackends{prompter, ComPtr<brantel::_Log>(log.get())});
    }

    // The records of the test's log, each as its lines.
    QList<QStringList> records() const
    {
        // A blank line ends each record, so the text is cut at "\r\n\r\n". Skipping empty parts
        // drops the piece after the last record, which would otherwise count as one more, and
        // makes an empty log an empty list.
        QList<QStringList> out;
        const QString text = codepage::fromAnsi(sketra::test::readAll(dir.path("BrantelLib.log")));
        for (const QString &r : text.split("\r\n\r\n", Qt::SkipEmptyParts))
            out << r.split("\r\n");
        return out;
    }

    // CreateADODBConnect through its dispatch interface, as a caller makes it.
    bool connect(ComPtr<ado::_Connection> &conn, const QString &server, bool reportError, ComPtr<Form> form,
                 const QString &password = "pw")
    {
        // The connection goes in as the first argument and may be replaced by the call. A null
        // form is passed as a missing argument, the way a caller leaves out an optional one, and
        // not as a null object.
        std::vector<com::Variant> args{com::Variant(ComPtr<com::IDispatch>(conn.get())), "工程库", server, "sa",
                                       password, reportError,
                                       form ? com::Variant(ComPtr<com::IDispatch>(form.get())) : com::Variant::missing()};
        const bool result = com::invokeRef(db.get(), "CreateADODBConnect", com::Method, args).toBool();
        // invokeRef leaves the changed arguments in args, so conn has to be read back from there.
        // Without this a test would still see its old pointer after the method had set the
        // connection to nothing.
        conn = args[0].object().as<ado::_Connection>();
        return result;
    }

    // Members are destroyed in reverse order, so the folder outlives the log and the DB that use
    // it.
    TestDir dir;
    RefusingPort port;
    std::shared_ptr<ui::ScriptedPrompter> prompter = std::make_shared<ui::ScriptedPrompter>();
    ComPtr<brantel::Log> log = com::make<brantel::Log>();
    ComPtr<DB> db;
};

TEST_F(DBTest, ARefusedConnectionWithoutReportsTriesTwiceAndGivesNothingBack)
{
    ComPtr<ado::_Connection> conn = com::make<ado::Connection>();
    // A second reference: the call clears conn, and the object must survive that for its
    // ConnectionString to be examined at the end.
    const ComPtr<ado::_Connection> held = conn;
    const auto form = com::make<Form>();
    // The password brings a semicolon and an attribute of its own, so that a value pasted in
    // unquoted would change the connection text.
    EXPECT_FALSE(connect(conn, port.server(), false, form, "s3cret;Persist Security Info=True"));
    EXPECT_FALSE(conn);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(form->caption, "图纸管理");
    // The caption is changed once for both attempts and put back at the end, although the
    // connection failed.
    EXPECT_EQ(form->history, QStringList({"图纸管理 - 正在连接数据库 工程库 ...", "图纸管理"}));

    const QList<QStringList> reports = records();
    // One record per attempt: the first try and the silent retry.
    ASSERT_EQ(reports.size(), 2);
    for (const QStringList &r : reports) {
        ASSERT_EQ(r.size(), 4) << r.join('|').toStdString();
        EXPECT_EQ(r[1], "错误发生在BrantelLib.QXPDM.CreateADODBConnect");
        EXPECT_EQ(r[2], "错误号:-2147467259");
        EXPECT_TRUE(r[3].startsWith("错误源:ADODB.Connection错误信息:[FreeTDS]")) << r[3].toStdString();
    }
    // The password is in no object and no log.
    EXPECT_FALSE(held->ConnectionString().contains("s3cret"));
    EXPECT_FALSE(QString::fromUtf8(sketra::test::readAll(dir.path("BrantelLib.log"))).contains("s3cret"));
}

TEST_F(DBTest, WithReportsTheUserIsAskedAfterTheSilentRetryAndRetriesUntilCancel)
{
    // The answers are used up in order. Attempts 1 and 2 fail, the first question gets Retry,
    // attempt 3 fails, and the second question gets Cancel: two prompts and three records.
    prompter->answers = {ui::Answer::Retry, ui::Answer::Cancel};
    ComPtr<ado::_Connection> conn = com::make<ado::Connection>();
    EXPECT_FALSE(connect(conn, port.server(), true, {}));
    EXPECT_FALSE(conn);
    ASSERT_EQ(prompter->prompts.size(), 2);
    const ui::Prompt &p = prompter->prompts[0];
    EXPECT_EQ(p.icon, ui::Icon::Question);
    EXPECT_EQ(p.buttons, ui::Buttons::RetryCancel);
    EXPECT_EQ(p.title, "BrantelLib");
    EXPECT_EQ(p.text, "连接服务器 " + port.server() + " 上的数据库 工程库 失败。");
    // Two attempts before the first question, one more after Retry.
    EXPECT_EQ(records().size(), 3);
}

TEST_F(DBTest, AnEmptyServerConnectsNothingAndReportsNothing)
{
    ComPtr<ado::_Connection> conn = com::make<ado::Connection>();
    const auto form = com::make<Form>();
    EXPECT_FALSE(connect(conn, "", true, form));
    // Unlike after a refused connection, the caller's object is kept: the empty server ends the
    // call before anything is touched.
    EXPECT_TRUE(conn);
    EXPECT_EQ(form->caption, "图纸管理");
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(DBTest, AnOpenConnectionIsClosedBeforeTheNewOne)
{
    // conn and open refer to the same object. The call clears conn when the new connection is
    // refused, and open remains to show that the old one was closed.
    const auto open = com::make<ado::Connection>();
    open->Open("Driver=SQLite3;Database=" + dir.path("a.db"), {}, {}, -1);
    ComPtr<ado::_Connection> conn(open.get());
    EXPECT_FALSE(connect(conn, port.server(), false, {}));
    EXPECT_EQ(open->State(), ado::adStateClosed);
}

TEST_F(DBTest, NothingAsTheConnectionIsReportedAndFails)
{
    ComPtr<ado::_Connection> conn;
    EXPECT_FALSE(connect(conn, port.server(), false, {}));
    // The missing object does not stop the retry: both attempts fail and each is logged, here with
    // error 91.
    ASSERT_EQ(records().size(), 2);
    EXPECT_EQ(records()[0][2], "错误号:91");
}

TEST(DBConnectionText, ASemicolonInAValueStaysInsideIt)
{
    // Each of these values holds a character with a meaning in connection text: the database a
    // semicolon, the user a quote, and the password semicolons and an equals sign that spell out
    // another attribute.
    const QString text = DB::connectionText("db;x", "srv", "u\"ser", "p;w=Persist Security Info=True;");
    const ado::Attributes a = ado::parseConnectionText(text);
    QStringList keys;
    for (const ado::Attribute &x : a)
        keys << x.key;
    // Exactly these seven keys, in this order. A password split at its semicolons would add a key
    // "p" or "w" or a second Persist Security Info.
    EXPECT_EQ(keys, QStringList({"Provider", "Password", "Persist Security Info", "User ID", "Initial Catalog",
                                 "Data Source", "Application Name"}));
    EXPECT_EQ(ado::attributeValue(a, u"Password"), "p;w=Persist Security Info=True;");
    EXPECT_EQ(ado::attributeValue(a, u"Persist Security Info"), "False");
    EXPECT_EQ(ado::attributeValue(a, u"User ID"), "u\"ser");
    EXPECT_EQ(ado::attributeValue(a, u"Application Name"), "BrantelLib");
    // The values must also survive being parsed and quoted again for ODBC, where Password becomes
    // PWD and Initial Catalog becomes Database. The result is dereferenced, so the conversion must
    // have given one.
    const ado::Attributes odbc = ado::parseConnectionText(*ado::odbcConnectionText(text));
    EXPECT_EQ(ado::attributeValue(odbc, u"PWD"), "p;w=Persist Security Info=True;");
    EXPECT_EQ(ado::attributeValue(odbc, u"Database"), "db;x");
}

// Adds a SQLite table with one binary column of each kind: row 1 holds data, row 2 holds NULL in
// both.
class BinaryFieldTest : public DBTest {
protected:
    void SetUp() override
    {
        DBTest::SetUp();
        // A skip in DBTest::SetUp only returns from that function; without this check the code
        // below would open a connection without its driver.
        if (IsSkipped())
            return;
        conn = com::make<ado::Connection>();
        conn->Open("Driver=SQLite3;Database=" + dir.path("f.db"), {}, {}, -1);
        // SQLite's driver reports a BLOB column as fixed binary and a
        // LONGVARBINARY column as long binary.
        conn->Execute("CREATE TABLE drawings(id INTEGER PRIMARY KEY, fixed BLOB, big LONGVARBINARY)");
        conn->Execute("INSERT INTO drawings VALUES(1, x'0102', x'00ff7f80')");
        conn->Execute("INSERT INTO drawings VALUES(2, NULL, NULL)");
    }
    // Every call runs a new SELECT and replaces rows. The recordset stays there so that it lives
    // as long as the field is used and a test can call Update() on it; that has to happen before
    // the next field(), which drops it.
    ComPtr<ado::Field> field(const QString &name, int id = 1)
    {
        rows = conn->Execute(QStringLiteral("SELECT id, fixed, big FROM drawings WHERE id = %1").arg(id));
        return rows->fields()->Item(name);
    }
    ComPtr<ado::Connection> conn;
    ComPtr<ado::_Recordset> rows;
};

TEST_F(BinaryFieldTest, OnlyALongBinaryFieldIsWrittenToAFile)
{
    const QString out = dir.path("out.bin");
    EXPECT_EQ(field("fixed")->Type(), ado::adBinary);
    EXPECT_FALSE(db->BinaryField2File(field("fixed"), out));
    EXPECT_FALSE(QFileInfo::exists(out));
    // Row 2 has the right type but a NULL value, and the next call has no field at all: both give
    // false without creating the file.
    EXPECT_FALSE(db->BinaryField2File(field("big", 2), out));
    EXPECT_FALSE(db->BinaryField2File({}, out));
    EXPECT_FALSE(QFileInfo::exists(out));

    EXPECT_EQ(field("big")->Type(), ado::adLongVarBinary);
    EXPECT_TRUE(db->BinaryField2File(field("big"), out));
    // The length is given because the data starts with a zero byte; without it the expected array
    // would end there and be empty.
    EXPECT_EQ(sketra::test::readAll(out), QByteArray("\x00\xff\x7f\x80", 4));
    // Replacing what was there.
    EXPECT_TRUE(db->BinaryField2File(field("big"), out));
    // Still 4 bytes after the second write, not 8: the file is replaced, not appended to.
    EXPECT_EQ(QFileInfo(out).size(), 4);
    // Missing folders are not created. Like the other refusals here, this one returns false and
    // leaves no record in the log.
    EXPECT_FALSE(db->BinaryField2File(field("big"), dir.path("no/such/folder/x.bin")));
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(BinaryFieldTest, AMegabyteFileGoesIntoAFixedBinaryFieldAndComesBackWhole)
{
    QByteArray bytes(1024 * 1024, Qt::Uninitialized);
    // The first factor repeats every 256 bytes, so i >> 9 is mixed in to tell neighbouring 512
    // byte blocks apart: byte 0 is 0, while byte 512 is 0 ^ 1 = 1. A lost or swapped block then
    // shows in the comparison.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131) ^ (i >> 9));
    const QString in = dir.write("图 纸.dwg", bytes);
    ComPtr<ado::Field> fixed = field("fixed");
    ASSERT_TRUE(db->File2BinaryField(in, fixed));
    // File2BinaryField only sets the field. Without Update() the row would keep x'0102', and the
    // statement below would copy that.
    rows->Update();
    // Through the driver into the long column, and out into a file.
    conn->Execute("UPDATE drawings SET big = fixed WHERE id = 1");
    const QString out = dir.path("back.dwg");
    ASSERT_TRUE(db->BinaryField2File(field("big"), out));
    // Compared inside EXPECT_TRUE, so a failure does not print two megabytes.
    EXPECT_TRUE(sketra::test::readAll(out) == bytes);
}

TEST_F(BinaryFieldTest, ALoadIsRefusedForAnotherTypeAMissingFileAndNothing)
{
    const QString in = dir.write("a.bin", "abc");
    ComPtr<ado::Field> big = field("big");
    // Loading accepts the fixed type and writing out the long one, so each direction refuses the
    // other's column. The refused field keeps its value.
    EXPECT_FALSE(db->File2BinaryField(in, big));
    EXPECT_EQ(big->Value(), com::Variant(QByteArray("\x00\xff\x7f\x80", 4)));
    EXPECT_FALSE(db->File2BinaryField(dir.path("missing.bin"), field("fixed")));
    EXPECT_TRUE(records().isEmpty());

    // A missing file is a quiet false, a missing field is logged. In this record the bare number
    // is the second line, without the prefix that CreateADODBConnect's records have.
    EXPECT_FALSE(db->File2BinaryField(in, {}));
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0][1], "91");
}

// A file named by GBK bytes beside the decoy whose name is the U+FFFD
// spelling of them: the field is loaded from the named file and written over
// it, never from or over the decoy.
TEST_F(BinaryFieldTest, AGbkNameIsReadAndWrittenAndNeverItsDecoy)
{
    using sketra::test::contentOf;
    // The path is put together as bytes, because the GBK part must reach the disk unchanged and
    // not pass through a QString.
    const QByteArray named = QFile::encodeName(dir.path()) + sketra::test::kGbkTest + ".dwg";
    const QByteArray decoy = sketra::test::decoyOf(named);
    // If both names were equal, the decoy would be the named file and the checks below would prove
    // nothing.
    ASSERT_NE(named, decoy);
    sketra::test::writeBytes(named, "named file");
    sketra::test::writeBytes(decoy, "decoy");
    // The text form a caller would hold; both methods have to find their way back from it to the
    // exact bytes.
    const QString name = filenames::toText(named);

    ComPtr<ado::Field> fixed = field("fixed");
    ASSERT_TRUE(db->File2BinaryField(name, fixed));
    EXPECT_EQ(fixed->Value(), com::Variant(QByteArray("named file")));

    ASSERT_TRUE(db->BinaryField2File(field("big"), name));
    EXPECT_EQ(contentOf(named), QByteArray("\x00\xff\x7f\x80", 4));
    EXPECT_EQ(contentOf(decoy), "decoy");

    // With the named file gone, nothing is loaded from the decoy.
    ASSERT_EQ(::unlink(named.constData()), 0);
    // No fallback to a similar name: with only the decoy left the load fails. The write after it
    // creates the named file anew.
    EXPECT_FALSE(db->File2BinaryField(name, field("fixed")));
    ASSERT_TRUE(db->BinaryField2File(field("big"), name));
    EXPECT_EQ(contentOf(named), QByteArray("\x00\xff\x7f\x80", 4));
    EXPECT_EQ(contentOf(decoy), "decoy");
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(BinaryFieldTest, AFifoIsNotReadAndTheFailureIsLogged)
{
    const QString fifo = dir.path("pipe.dwg");
    // Opening a FIFO for reading normally waits until there is a writer, and here there is none. A
    // plain open would hang the test, so the file has to be turned down without waiting on it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(db->File2BinaryField(fifo, field("fixed")));
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0][1], "-2146825286");
}

} // namespace
