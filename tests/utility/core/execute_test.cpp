// SPDX-License-Identifier: MIT
// Running programs and opening documents: argument vectors, waiting, the
// desktop's default application and the Open With chooser, and the report a
// failure leaves in the library's own log.

#include "utility/core/commandline.h"
#include "utility/core/execute.h"

#include "platform/codepage/codepage.h"
#include "platform/com/server.h"
#include "platform/filenames/filenames.h"
#include "platform/shell/desktop.h"
#include "rawnames.h"
#include "testenv.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using sketra::test::kGbkTest;
using brantel::execute;
using brantel::ExecuteRequest;
using brantel::ShowWindowConstants;
using sketra::test::readAll;
using sketra::test::TestDir;
namespace code = brantel::shellcode;

// Records what would have reached the desktop.
class FakeDesktop final : public shell::Desktop {
public:
    shell::OpenResult answer{shell::OpenStatus::Opened, {}};
    QStringList opened;
    QStringList chosen;

    shell::OpenResult openWithDefault(const QString &path) override
    {
        opened << path;
        return answer;
    }
    bool chooseApplication(const QString &path) override
    {
        chosen << path;
        return true;
    }
};

// A script that writes its arguments, one a line, into `out`.
QString argumentWriter(const TestDir &dir, const QString &out, const QString &name = "prog.sh")
{
    const QString script = dir.write(name, QByteArray("#!/bin/sh\nsleep 0.2\nprintf '%s\\n' \"$@\" > '") + out.toUtf8()
                                               + "'\n");
    ::chmod(QFile::encodeName(script).constData(), 0755);
    return script;
}

QString libraryLog() { return com::server::moduleFolder() + "/BrantelLib.log"; }

// The last record of the library's own log, line by line.
QStringList lastRecord()
{
    const QString text = codepage::fromAnsi(readAll(libraryLog()));
    QStringList records = text.split("\r\n\r\n", Qt::SkipEmptyParts);
    return records.isEmpty() ? QStringList() : records.back().split("\r\n");
}

TEST(CommandLine, SplitsByTheDocumentedQuotingRules)
{
    struct Case {
        const char *text;
        QStringList args;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {R"("/图纸/项目 1/a.dwg")", {"/图纸/项目 1/a.dwg"}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"(C:\dir\file.dwg)", {R"(C:\dir\file.dwg)"}},
        {R"(a\"b)", {R"(a"b)"}},
        {R"(a\\"b c")", {R"(a\b c)"}},
        {R"(a\\\"b)", {R"(a\"b)"}},
        {R"("say ""hi""")", {R"(say "hi")"}},
        {R"("" x)", {"", "x"}},
        {"$(rm -rf /) ; `x` | y > z", {"$(rm", "-rf", "/)", ";", "`x`", "|", "y", ">", "z"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(brantel::splitCommandLine(QString::fromUtf8(c.text)), c.args);
    }
}

TEST(ExecuteWait, RunsTheProgramWithAnArgumentVectorAndWaits)
{
    TestDir dir;
    const QString out = dir.path("args.txt");
    const QString program = argumentWriter(dir, out, "my prog.sh");
    FakeDesktop desktop;
    const qint32 result = execute({program, R"("/图纸/a b.dwg" $(touch pwned) ; x)", ShowWindowConstants::Hide, true},
                                  desktop);
    EXPECT_EQ(result, 0);
    // Written before the call returned: it waited for the program to end.
    EXPECT_EQ(QString::fromUtf8(readAll(out)), "/图纸/a b.dwg\n$(touch\npwned)\n;\nx\n");
    EXPECT_FALSE(QFileInfo::exists(dir.path("pwned")));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST(ExecuteWait, AMissingProgramReturnsNormallyAndIsReported)
{
    TestDir dir;
    const QString missing = dir.path("no such 程序");
    FakeDesktop desktop;
    EXPECT_EQ(execute({missing, "x", ShowWindowConstants::ShowDefault, true}, desktop), 0);
    const QStringList record = lastRecord();
    ASSERT_EQ(record.size(), 4) << record.join('|').toStdString();
    EXPECT_EQ(record[1], "错误发生在BrantelLib.File.Execute");
    EXPECT_EQ(record[2], "错误号:53");
    EXPECT_EQ(record[3], "错误源:BrantelLib错误信息:File not found: " + missing);

    // Something that is not a program is not started either.
    const QString document = dir.write("doc.txt", "x");
    EXPECT_EQ(execute({document, "", ShowWindowConstants::ShowDefault, true}, desktop), 0);
    EXPECT_EQ(lastRecord().value(2), "错误号:75");
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Every failure is reported as the run-time error of its kind, under the
// library's title, its text followed by the name it concerns (and the
// system's reason, when there is one).
TEST(ExecuteReport, EachFailureIsItsRunTimeErrorFollowedByTheName)
{
    TestDir dir;
    const QString missing = dir.path("no such 程序");
    const QString document = dir.write("doc.txt", "x");
    const QString program = argumentWriter(dir, dir.path("args.txt"));
    // Executable, but its interpreter is not there: the kernel will not start it.
    const QString broken = dir.write("broken.sh", "#!/no/such/interpreter\n");
    ::chmod(QFile::encodeName(broken).constData(), 0755);
    const QString drawing = dir.write("图 1.dwg", "x");
    const QString notThere = QString::fromLocal8Bit(std::strerror(ENOENT));
    const auto style = ShowWindowConstants::ShowDefault;

    struct Case {
        ExecuteRequest request;
        qint32 number;
        QString description;
    };
    const Case cases[] = {
        {{missing, "x", style, true}, 53, "File not found: " + missing},
        {{document, "", style, true}, 75, "Path/File access error: " + document},
        {{program, QStringLiteral("a") + QChar(0) + "b", style, true}, 52, "Bad file name or number: " + program},
        {{broken, "", style, true}, 5, "Invalid procedure call or argument: " + broken + " (" + notThere + ")"},
        {{broken, "", style, false}, 5, "Invalid procedure call or argument: " + broken},
        {{drawing, "", style, false}, 5, "Invalid procedure call or argument: " + drawing + " (launcher broke)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        FakeDesktop desktop;
        desktop.answer = {shell::OpenStatus::Failed, "launcher broke"};
        execute(c.request, desktop);
        const QStringList record = lastRecord();
        ASSERT_EQ(record.size(), 4) << record.join('|').toStdString();
        EXPECT_EQ(record[1], "错误发生在BrantelLib.File.Execute");
        EXPECT_EQ(record[2], "错误号:" + QString::number(c.number));
        EXPECT_EQ(record[3], "错误源:BrantelLib错误信息:" + c.description);
    }
}

TEST(ExecuteOpen, StartsExecutablesDirectly)
{
    TestDir dir;
    const QString out = dir.path("args.txt");
    const QString program = argumentWriter(dir, out);
    FakeDesktop desktop;
    EXPECT_EQ(execute({program, R"(one "two three")", ShowWindowConstants::ShowDefault, false}, desktop), code::Opened);
    EXPECT_TRUE(desktop.opened.isEmpty());
    // It runs on its own; wait for its output without timing anything.
    QDeadlineTimer deadline(30000);
    while (readAll(out).isEmpty() && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(readAll(out), "one\ntwo three\n");
}

// A bare program name is looked for along PATH, waiting or not.
TEST(ExecuteOpen, FindsABareProgramNameOnThePathAsWaitingDoes)
{
    FakeDesktop desktop;
    EXPECT_EQ(execute({"true", "", ShowWindowConstants::ShowDefault, false}, desktop), code::Opened);
    EXPECT_EQ(execute({"true", "", ShowWindowConstants::ShowDefault, true}, desktop), 0);
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(execute({"no-such-program-anywhere", "", ShowWindowConstants::ShowDefault, false}, desktop),
              code::FileNotFound);
}

// A script at the path `bytes` that writes its arguments, one a line, into
// the file `out` (bytes too).
void writeScript(const QByteArray &bytes, const QByteArray &out)
{
    const int fd = ::open(bytes.constData(), O_CREAT | O_EXCL | O_WRONLY, 0755);
    ASSERT_GE(fd, 0);
    const QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out + "'\n";
    ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
    ::close(fd);
}

// Names made on Chinese Windows arrive as GBK bytes. A program of such a name
// is started by those bytes, with arguments of such bytes, and never the
// file whose name is the U+FFFD spelling of them (what Qt's encoding makes).
TEST(ExecuteRawNames, ProgramsAndTheirArgumentsCrossAsTheirBytes)
{
    TestDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray gbk = folder + kGbkTest + ".sh"; // 测试.sh
    const QByteArray decoy = QFile::encodeName(filenames::toText(gbk));
    ASSERT_NE(gbk, decoy);
    writeScript(gbk, folder + "named.txt");
    writeScript(decoy, folder + "decoy.txt");
    const QString program = filenames::toText(gbk);
    const QString argument = filenames::toText("\xd6\xd0 \xb9\xfa.dwg"); // "中 国.dwg"
    FakeDesktop desktop;

    EXPECT_EQ(execute({program, "\"" + argument + "\" x", ShowWindowConstants::Hide, true}, desktop), 0);
    EXPECT_EQ(readAll(dir.path("named.txt")), QByteArray("\xd6\xd0 \xb9\xfa.dwg\nx\n"));
    ::unlink(QFile::encodeName(dir.path("named.txt")).constData());

    EXPECT_EQ(execute({program, argument, ShowWindowConstants::Hide, false}, desktop), code::Opened);
    // It runs on its own; wait for its output without timing anything.
    QDeadlineTimer deadline(30000);
    while (readAll(dir.path("named.txt")).isEmpty() && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(readAll(dir.path("named.txt")), QByteArray("\xd6\xd0\n\xb9\xfa.dwg\n"));
    EXPECT_FALSE(QFileInfo::exists(dir.path("decoy.txt")));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// A document of a GBK name goes to the desktop as the text that keeps its
// bytes (the desktop reaches the file by them), never as its U+FFFD
// spelling. An argument holding a NUL cannot reach a program whole.
TEST(ExecuteRawNames, DocumentsKeepTheirBytesAndANulIsRefused)
{
    TestDir dir;
    const QByteArray gbk = QFile::encodeName(dir.path()) + kGbkTest + ".dwg";
    const int fd = ::open(gbk.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    FakeDesktop desktop;
    EXPECT_EQ(execute({filenames::toText(gbk), "", ShowWindowConstants::ShowDefault, false}, desktop),
              code::Opened);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(filenames::toBytes(desktop.opened.front()), std::optional<QByteArray>(gbk));

    const QString out = dir.path("args.txt");
    const QString program = argumentWriter(dir, out);
    EXPECT_EQ(execute({program, QStringLiteral("a") + QChar(0) + "b", ShowWindowConstants::ShowDefault, true},
                      desktop),
              0);
    EXPECT_EQ(lastRecord().value(2), "错误号:52");
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST(ExecuteOpen, DocumentsGoToTheDesktop)
{
    TestDir dir;
    const QString drawing = dir.write("图 1.dwg", "x");
    struct Case {
        shell::OpenStatus status;
        qint32 result;
        bool chooser;
    };
    const std::vector<Case> cases = {
        {shell::OpenStatus::Opened, code::Opened, false},
        {shell::OpenStatus::NoApplication, code::NoAssociation, true},
        {shell::OpenStatus::Failed, code::AccessDenied, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.status));
        FakeDesktop desktop;
        desktop.answer = {c.status, "launcher broke"};
        EXPECT_EQ(execute({drawing, "ignored", ShowWindowConstants::ShowDefault, false}, desktop), c.result);
        EXPECT_EQ(desktop.opened, QStringList({drawing}));
        EXPECT_EQ(desktop.chosen, c.chooser ? QStringList({drawing}) : QStringList());
    }
    EXPECT_TRUE(lastRecord().value(3).endsWith("(launcher broke)"));
}

// What may run is the kernel's answer, not the mode's bits: a file whose
// bits let only others run it is no program of its owner's. It is not
// started (waiting), and is a document for the desktop (not waiting), as a
// file without any execute bit is. Root may run it, so only others see it.
TEST(ExecuteOpen, AFileOnlyOthersMayRunIsNoProgram)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may run any file with an execute bit";
    TestDir dir;
    const QString out = dir.path("args.txt");
    const QString program = argumentWriter(dir, out);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0601), 0);

    FakeDesktop desktop;
    EXPECT_EQ(execute({program, "", ShowWindowConstants::ShowDefault, true}, desktop), 0);
    EXPECT_EQ(lastRecord().value(2), "错误号:75");
    EXPECT_EQ(execute({program, "", ShowWindowConstants::ShowDefault, false}, desktop), code::Opened);
    EXPECT_EQ(desktop.opened, QStringList({program}));
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST(ExecuteOpen, AMissingFileIsFileNotFound)
{
    TestDir dir;
    FakeDesktop desktop;
    EXPECT_EQ(execute({dir.path("missing.dwg"), "", ShowWindowConstants::ShowDefault, false}, desktop),
              code::FileNotFound);
    EXPECT_EQ(execute({"", "", ShowWindowConstants::ShowDefault, false}, desktop), code::FileNotFound);
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(desktop.chosen.isEmpty());
}

} // namespace
