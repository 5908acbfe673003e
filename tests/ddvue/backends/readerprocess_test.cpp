// SPDX-License-Identifier: MIT
// The reader program and its client: the drawing comes through whole, any
// file name arrives as its bytes, and a reader that hangs, dies or talks
// nonsense costs one drawing, never the caller's window. Readers that
// misbehave are small shell scripts written by the tests.

#include "ddvue/backends/readerprocess.h"
#include "ddvue/dxf/dxfreader.h"
#include "ddvue/dxf/gdalsession.h"

#include "dxfmaker.h"
#include "programfolder.h"
#include "rawnames.h"
#include "testenv.h"
#include "viewertest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cpl_error.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using sketra::test::kGbkDrawings;
using ddvue::ReaderProcess;
using ddvue::ReadStatus;
using sketra::test::TestDir;
namespace dxf = sketra::test::dxf;
namespace viewer = sketra::test::viewer;

// A header whose last value ends in a carriage return without its line
// feed: OGR's DXF reader (GDAL 3.6) reads it for ever.
const QByteArray endlessHeader = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
                                 "  9\r\n$X\r\n 70\r\n1\r";

ddvue::ReaderSetup script(const TestDir &dir, const char *name, const QByteArray &body)
{
    return viewer::scriptedReader(dir.path({}), QString::fromLatin1(name), body);
}

using viewer::processGone;

TEST(ReaderProgram, GivesTheSameDrawingAsReadingInPlace)
{
    TestDir dir;
    const QString path = dir.write("d.dxf", dxf::manyEntities(500));
    const ddvue::DxfRead here = ddvue::readDxf(QFile::encodeName(path));
    const ddvue::ReadOutcome there = ReaderProcess::readNow(viewer::realReader(), QFile::encodeName(path), false);
    ASSERT_TRUE(here.drawing && there.drawing) << there.detail.toStdString();
    EXPECT_EQ(there.status, ReadStatus::Read);
    ASSERT_EQ(there.drawing->size(), here.drawing->size());
    EXPECT_EQ(there.drawing->extents(), here.drawing->extents());
    EXPECT_EQ(there.drawing->skipped(), here.drawing->skipped());
    for (std::size_t i = 0; i < here.drawing->size(); ++i) {
        const ddvue::Entity &a = here.drawing->entities()[i], &b = there.drawing->entities()[i];
        ASSERT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.bounds, b.bounds);
        if (a.kind == ddvue::EntityKind::Text) {
            EXPECT_EQ(here.drawing->textOf(a).text, there.drawing->textOf(b).text);
        }
    }
    const ddvue::ReadOutcome refused =
        ReaderProcess::readNow(viewer::realReader(), QFile::encodeName(dir.write("x.dxf", "junk")), false);
    EXPECT_EQ(refused.status, ReadStatus::Refused);
    EXPECT_FALSE(refused.drawing);
    EXPECT_FALSE(refused.detail.isEmpty());
}

// The name crosses as its bytes: one that is not UTF-8 reaches its file.
TEST(ReaderProgram, ANameThatIsNotUtf8ReachesItsFile)
{
    TestDir dir;
    const QByteArray name = QFile::encodeName(dir.path({})) + kGbkDrawings + "\xff.dxf"; // GBK 图纸 and a stray byte
    const QByteArray bytes = dxf::Maker().line({0, 0}, {10, 10}).bytes();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    const ddvue::ReadOutcome read = ReaderProcess::readNow(viewer::realReader(), name, false);
    ASSERT_EQ(read.status, ReadStatus::Read) << read.detail.toStdString();
    EXPECT_EQ(read.drawing->size(), 1u);
}

// The reader beside the control in a program folder named in GBK (程序)
// is found and started there, by the folder's bytes.
TEST(ReaderProgram, IsStartedFromAProgramFolderNamedInGbk)
{
    TestDir dir;
    const QString folder = dir.mkdir(sketra::test::textOf(sketra::test::kGbkProgram));
    sketra::test::copyFromProgramFolder(folder, {"ddvueread"});
    const QString drawing = dir.write("d.dxf", dxf::Maker().line({0, 0}, {10, 10}).bytes());
    const ddvue::ReaderSetup setup = ddvue::ReaderSetup::fromEnvironment(folder.chopped(1));
    ASSERT_EQ(setup.program, folder + "ddvueread");
    const ddvue::ReadOutcome read = ReaderProcess::readNow(setup, QFile::encodeName(drawing), false);
    ASSERT_EQ(read.status, ReadStatus::Read) << read.detail.toStdString();
    EXPECT_EQ(read.drawing->size(), 1u);
}

TEST(ReaderProgram, AFileOnWhichGdalWouldNeverEndIsDoneWithAtOnce)
{
    const QByteArray drawing = dxf::everyKind();
    const auto withNul = [&](const QByteArray &from, const QByteArray &to) {
        QByteArray bytes = drawing;
        return bytes.replace(bytes.indexOf(from), from.size(), to);
    };
    // A NUL byte costs only the entity it stands in: GDAL never sees it.
    const struct {
        const char *name;
        QByteArray bytes;
        bool refused;
    } cases[] = {
        {"a last value ending in a carriage return alone", endlessHeader, true},
        {"a NUL byte after a carriage return", withNul("AcDbXline\r\n", QByteArray("AcDbXline\r\0\n", 12)), false},
        {"a NUL byte inside a value", withNul("AcDbLine\r\n", QByteArray("AcDb\0Line\r\n", 11)), false},
    };
    TestDir dir;
    ddvue::ReaderSetup setup = viewer::realReader();
    setup.limit = std::chrono::milliseconds(20000);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write("endless.dxf", c.bytes);
        const ddvue::ReadOutcome read = ReaderProcess::readNow(setup, QFile::encodeName(path), false);
        if (c.refused) {
            EXPECT_EQ(read.status, ReadStatus::Refused);
            EXPECT_FALSE(read.drawing);
            EXPECT_FALSE(read.detail.isEmpty());
        } else {
            ASSERT_EQ(read.status, ReadStatus::Read) << read.detail.toStdString();
            EXPECT_EQ(read.drawing->skipped(), 1);
        }
    }
}

// GDAL ends the process when an allocation it must have fails; the reader
// says first that the drawing needed more memory than it may take.
TEST(ReaderProgramDeathTest, GdalOutOfMemoryEndsThroughTheReadersHandler)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ddvue::setFatalOutOfMemoryHandler([] { std::_Exit(42); });
            ddvue::GdalSession session;
            CPLError(CE_Fatal, CPLE_OutOfMemory, "cannot allocate");
        },
        testing::ExitedWithCode(42), "");
}

// A FIFO named like a drawing is never opened for reading.
TEST(ReaderProgram, AFifoIsRefusedWithoutWaitingOnIt)
{
    TestDir dir;
    const QString fifo = dir.path("pipe.dxf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    const ddvue::ReadOutcome read = ReaderProcess::readNow(viewer::realReader(), QFile::encodeName(fifo), false);
    EXPECT_EQ(read.status, ReadStatus::Refused);
    EXPECT_LT(clock.elapsed(), 20000);
}

TEST(ReaderProgram, AReaderThatTakesLongerThanItsLimitIsEnded)
{
    TestDir dir;
    const QString path = dir.write("big.dxf", dxf::manyEntities(20000));
    const struct {
        const char *name;
        ddvue::ReaderSetup setup;
    } cases[] = {
        {"the real one, on a big drawing", viewer::realReader()},
        {"one that hangs", script(dir, "hangs", "exec sleep 600")},
        {"one that hangs after half an answer", script(dir, "stalls", "printf 'DDVRD\\377\\0\\0\\0\\0\\0\\0\\0'; exec sleep 600")},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        c.setup.limit = std::chrono::milliseconds(c.setup.program.endsWith("ddvueread") ? 1 : 1000);
        ReaderProcess reader(c.setup);
        std::optional<ddvue::ReadOutcome> outcome;
        qint64 pid = 0;
        QElapsedTimer clock;
        clock.start();
        reader.start(QFile::encodeName(path), false, [&](ddvue::ReadOutcome o) { outcome = std::move(o); });
        pid = reader.pid();
        while (!outcome)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        EXPECT_LT(clock.elapsed(), 15000);
        EXPECT_EQ(outcome->status, ReadStatus::TimedOut);
        EXPECT_FALSE(outcome->drawing);
        EXPECT_EQ(reader.pid(), 0);
        EXPECT_TRUE(processGone(pid));
    }
}

// The caller's event loop turns while the reader works, and the caller can
// give up: the reader is ended and no answer comes.
TEST(ReaderProgram, AReadCanBeCancelledWhileTheEventLoopTurns)
{
    TestDir dir;
    const QString path = dir.write("d.dxf", dxf::Maker().line({0, 0}, {1, 1}).bytes());
    ReaderProcess reader(script(dir, "hangs", "exec sleep 600"));
    bool answered = false;
    reader.start(QFile::encodeName(path), false, [&](ddvue::ReadOutcome) { answered = true; });
    const qint64 pid = reader.pid();
    ASSERT_NE(pid, 0);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (++ticks == 3)
            reader.cancel();
    });
    tick.start(20);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ticks, 3);
    EXPECT_FALSE(answered);
    EXPECT_EQ(reader.pid(), 0);
    EXPECT_TRUE(processGone(pid));
}

TEST(ReaderProgram, AReaderThatDiesOrTalksNonsenseCostsOneDrawing)
{
    TestDir dir;
    const QString path = dir.write("d.dxf", dxf::Maker().line({0, 0}, {1, 1}).bytes());
    const struct {
        const char *name;
        ddvue::ReaderSetup setup;
        ReadStatus expected;
    } cases[] = {
        {"dies", script(dir, "dies", "kill -9 $$"), ReadStatus::Failed},
        {"ends without a word", script(dir, "silent", "exit 0"), ReadStatus::Failed},
        {"talks nonsense", script(dir, "talks", "echo 'warning: something'"), ReadStatus::Failed},
        {"cuts its answer short", script(dir, "short", "printf 'DDVRD\\100\\0\\0\\0\\0\\0\\0\\0abc'"), ReadStatus::Failed},
        {"sends a drawing that is no drawing", script(dir, "garbage", "printf 'DDVRD\\003\\0\\0\\0\\0\\0\\0\\0abc'"),
         ReadStatus::Failed},
        {"claims an answer larger than any drawing", script(dir, "huge", "printf 'DDVRD\\0\\0\\0\\0\\0\\1\\0\\0'; exec sleep 600"),
         ReadStatus::Failed},
        {"is not there", {dir.path("no-reader"), {}}, ReadStatus::Unavailable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ddvue::ReadOutcome read = ReaderProcess::readNow(c.setup, QFile::encodeName(path), false);
        EXPECT_EQ(read.status, c.expected) << read.detail.toStdString();
        EXPECT_FALSE(read.drawing);
    }
    // And the real one reads the drawing afterwards.
    EXPECT_EQ(ReaderProcess::readNow(viewer::realReader(), QFile::encodeName(path), false).status, ReadStatus::Read);
}

} // namespace
