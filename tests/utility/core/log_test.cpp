// SPDX-License-Identifier: MIT
// Log: records, rotation, and the library's error report.

#include "utility/core/errorreport.h"
#include "utility/core/log.h"
#include "utility/core/brantel.h"

#include "platform/codepage/codepage.h"
#include "testenv.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using sketra::test::TestDir;
using sketra::test::readAll;

// Checks what a log leaves on disk by writing through Append and reading the raw bytes back from a
// fresh folder, and checks the texts built for caught errors. The helper below sets folder and
// title, so records go to test.log and a rotated log to test.log.bak. Append hands back the number
// it was given, whether or not a record could be written. The last test covers the root object,
// whose services are made once and shared by reference count.
com::ComPtr<brantel::Log> logIn(const TestDir &dir)
{
    com::ComPtr<brantel::Log> log(new brantel::Log());
    log->setPath(dir.path().chopped(1));
    log->setTitle("test");
    return log;
}

TEST(Log, StartsWithTheLibrarysFolderAndTitle)
{
    com::ComPtr<brantel::Log> log(new brantel::Log());
    EXPECT_EQ(log->Title(), "BrantelLib");
    EXPECT_EQ(log->MaxLogSizeByKB(), 100);
    EXPECT_FALSE(log->Path().isEmpty());
    EXPECT_FALSE(log->Path().endsWith('/'));
}

TEST(Log, RecordsAreAnsiWithCrLf)
{
    TestDir dir;
    auto log = logIn(dir);
    // The second argument comes back unchanged, so a caller can log an error and pass its number
    // on in one expression.
    EXPECT_EQ(log->Append("图纸 hi", 7), 7);
    const QByteArray bytes = readAll(dir.path("test.log"));
    // A record is a time line, the text and an empty line, each closed by CR LF. The text is
    // compared in its ANSI bytes, not in UTF-8.
    ASSERT_TRUE(bytes.endsWith(codepage::toAnsi(u"\r\n图纸 hi\r\n\r\n")));
    // Splitting at LF leaves the CR on the end of the time line, which is why one character is
    // chopped before parsing.
    const QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(lines[0].chopped(1)), "yyyy-MM-dd H:mm:ss").isValid())
        << lines[0].constData();
}

TEST(Log, RotatesPastTheThresholdInKilobytes)
{
    TestDir dir;
    auto log = logIn(dir);
    log->setMaxLogSizeByKB(1);
    dir.write("test.log.bak", "older backup");
    dir.write("test.log", QByteArray(1024, 'a'));
    // The size is tested before the record is added: 1024 bytes at a limit of 1 KB stay, and "one"
    // makes the file larger than that.
    log->Append("one", 0); // exactly 1 KB: not over the threshold
    EXPECT_EQ(readAll(dir.path("test.log.bak")), "older backup");
    EXPECT_GT(QFileInfo(dir.path("test.log")).size(), 1024);

    // The file is now over 1024 bytes, so the next call must move exactly these bytes to the
    // backup and start a new log.
    const QByteArray before = readAll(dir.path("test.log"));
    log->Append("two", 0);
    EXPECT_EQ(readAll(dir.path("test.log.bak")), before); // replaced the older backup
    EXPECT_TRUE(readAll(dir.path("test.log")).endsWith("\r\ntwo\r\n\r\n"));
    EXPECT_FALSE(readAll(dir.path("test.log")).contains("one"));
}

TEST(Log, ZeroThresholdRotatesBeforeEveryRecord)
{
    TestDir dir;
    auto log = logIn(dir);
    log->setMaxLogSizeByKB(0);
    // With no file yet there is nothing to rotate. The second call finds a file above 0 bytes and
    // moves "first" away.
    log->Append("first", 0);
    log->Append("second", 0);
    EXPECT_TRUE(readAll(dir.path("test.log.bak")).contains("first"));
    EXPECT_FALSE(readAll(dir.path("test.log")).contains("first"));
}

TEST(Log, AMissingFolderWritesNothingAndStillAnswers)
{
    TestDir dir;
    auto log = logIn(dir);
    log->setPath(dir.path("missing/folder"));
    EXPECT_EQ(log->Append("x", 53), 53);
    // The folder is not created on the way, not even its upper part.
    EXPECT_FALSE(QFileInfo::exists(dir.path("missing")));
    const QString file = dir.write("plainfile", "x");
    log->setPath(file); // a file where the folder should be
    EXPECT_EQ(log->Append("x", -1), -1);
}

// Append never fails outward and never holds its caller: a log that is a
// fifo, with or without a reader, takes no record.
TEST(Log, AFifoIsRefusedAtOnce)
{
    TestDir dir;
    auto log = logIn(dir);
    const QByteArray fifo = QFile::encodeName(dir.path("test.log"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);

    // O_NONBLOCK lets the reading end open at once although nobody is writing.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(log->Append("into a pipe", 5), 5);
    char buf[256];
    // A read of 0 means the pipe is empty and no writer holds it open; a record would give a
    // positive count.
    EXPECT_EQ(::read(reader, buf, sizeof buf), 0) << "a record went into the fifo";
    ::close(reader);

    // Without a reader an open for writing would wait for one for ever.
    EXPECT_EQ(log->Append("nobody reads", 6), 6);

    // The fifo must not be renamed to the backup name either.
    EXPECT_FALSE(QFileInfo::exists(dir.path("test.log.bak")));
}

TEST(ErrorReport, EachMemberHasItsShape)
{
    const brantel::CaughtError e{53, "src", "desc"};
    using M = brantel::ReportingMember;
    // The shapes differ in small ways that are part of the text: source before message or after
    // it, narrow or full-width colons, and for UnEncrypt the input text instead of the source.
    EXPECT_EQ(brantel::errorReport(M::FileExecute, e),
              QStringLiteral("错误发生在BrantelLib.File.Execute\r\n错误号:53\r\n错误源:src错误信息:desc"));
    EXPECT_EQ(brantel::errorReport(M::DBCreateADODBConnect, e),
              QStringLiteral("错误发生在BrantelLib.QXPDM.CreateADODBConnect\r\n错误号:53\r\n错误源:src错误信息:desc"));
    EXPECT_EQ(brantel::errorReport(M::SystemCreateUser, e),
              QStringLiteral("错误发生在BrantelLib.ModuleFTP.CreateUser\r\n错误号:53\r\n错误信息:desc错误源:src"));
    EXPECT_EQ(brantel::errorReport(M::IISCreateFTPSite, {-5, "s", "d"}),
              QStringLiteral("错误发生在BrantelLib.FTP.CreateFTPSite\r\n错误号:-5\r\n错误信息:d错误源:s"));
    EXPECT_EQ(brantel::errorReport(M::qxStringUnEncrypt, e, "abc"),
              QStringLiteral("错误发生在BrantelLib.qxstring.UnEncrypt\r\n错误号：53\r\n错误信息：desc\r\n要解密的字符串为:abc"));
}

TEST(Root, EachPropertyIsCreatedOnceAndKept)
{
    com::ComPtr<brantel::Brantel> a(new brantel::Brantel());
    com::ComPtr<brantel::Brantel> b(new brantel::Brantel());
    // Comparing addresses shows that the second request gives the same object, not an equal one.
    EXPECT_EQ(a->File().get(), a->File().get());
    EXPECT_EQ(a->Log().get(), a->Log().get());
    EXPECT_NE(a->File().get(), b->File().get());
    // A service obtained from a root outlives it.
    com::ComPtr<brantel::_File> kept = a->File();
    // This drops the root's last reference here; the service lives on through the reference in
    // kept.
    a.reset();
    EXPECT_EQ(kept->Title("/x/y"), "y");
}

} // namespace
