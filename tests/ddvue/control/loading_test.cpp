// SPDX-License-Identifier: MIT
// Loading drawings through the whole pipeline: converters, the cache, the
// reader program and what the control tells its host. The window's event
// loop runs while a drawing loads and the load can be given up; every DWG
// fixture of every release opens; saving as DXF writes the DXF shown;
// failures are worded by what failed. Converters and readers that hang are
// small scripts written by the tests.

#include "controlhost.h"
#include "dxfmaker.h"
#include "testenv.h"
#include "viewertest.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include <sys/stat.h>

namespace {

using ddvue::Failure;
using sketra::test::TestDir;
using sketra::test::viewer::Control;
namespace viewer = sketra::test::viewer;
namespace dxf = sketra::test::dxf;

// A converter that says it is ready and then never answers.
const QByteArray hangingConverter = R"(
process.stdout.write('{"ready":true}\n');
process.stdin.on('data', () => {});
setInterval(() => {}, 1000);
)";

// A converter that fails on every drawing, as one that traps does.
const QByteArray failingConverter = R"(
import readline from 'node:readline';
process.stdout.write('{"ready":true}\n');
for await (const line of readline.createInterface({ input: process.stdin })) {
  const r = JSON.parse(line);
  process.stdout.write(JSON.stringify({ id: r.id, ok: false, damaged: false, error: 'table index is out of bounds' }) + '\n');
}
)";

ddvue::ConverterSetup converterScript(const TestDir &dir, const char *name, const QByteArray &script)
{
    return viewer::scriptedHelper(dir.path({}), script, QString::fromLatin1(name) + ".mjs");
}

ddvue::ReaderSetup readerScript(const TestDir &dir, const char *name, const QByteArray &body)
{
    return viewer::scriptedReader(dir.path({}), QString::fromLatin1(name), body);
}

using viewer::processGone;

// ---- The window goes on ----------------------------------------------------------

// Operation 1 returns once the drawing is shown or has failed, but the
// event loop turns meanwhile: the host's timers fire, the control says it
// is opening the drawing, and CancelLoad gives it up at once, ending the
// converter.
TEST(Loading, TheEventLoopTurnsWhileADrawingLoadsAndCancelEndsTheLoad)
{
    const QString drawing = viewer::fixture("r2000_1arc.dwg");
    if (drawing.isEmpty() || viewer::nodeMissing())
        GTEST_SKIP() << "no fixtures or no Node";
    TestDir dir;
    Control c(viewer::realSetup(converterScript(dir, "hangs", hangingConverter)), ddvue::DxfCache(dir.path("cache")));
    int ticks = 0;
    qint64 helper = 0;
    QString shown;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] {
        if (++ticks == 10) {
            EXPECT_TRUE(c->loading());
            shown = c->progress().text();
            helper = c->converter().helperPid();
            c.call(ddvue::dispid::CancelLoad);
        }
    });
    other.start(50);
    QElapsedTimer clock;
    clock.start();
    c.call(ddvue::dispid::LoadFile, {drawing});
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_GE(ticks, 10);
    EXPECT_TRUE(c.failedWith(Failure::Cancelled)) << c.error.description.toStdString();
    EXPECT_TRUE(c.error.description.contains(drawing));
    EXPECT_TRUE(shown.startsWith("正在打开图纸…\nr2000_1arc.dwg\n正在转换 DWG 图")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("按 Esc 键取消"));
    EXPECT_FALSE(c->loading());
    EXPECT_TRUE(c->document().isEmpty());
    EXPECT_NE(helper, 0);
    EXPECT_TRUE(processGone(helper));
    EXPECT_EQ(QDir(dir.path("cache")).entryList(QDir::Files | QDir::Hidden), QStringList()); // no scraps
}

// Esc in the control gives the load up, as the window's Esc does.
TEST(Loading, EscInTheControlCancelsTheLoad)
{
    const QString drawing = viewer::fixture("r2000_1arc.dwg");
    if (drawing.isEmpty() || viewer::nodeMissing())
        GTEST_SKIP() << "no fixtures or no Node";
    TestDir dir;
    Control c(viewer::realSetup(converterScript(dir, "hangs", hangingConverter)), ddvue::DxfCache(dir.path("cache")));
    QTimer::singleShot(200, [&] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(c.ctrl, &esc);
    });
    c.call(ddvue::dispid::LoadFile, {drawing});
    EXPECT_TRUE(c.failedWith(Failure::Cancelled)) << c.error.description.toStdString();
}

// A newer load replaces one under way; the older one fails as cancelled and
// leaves the newer drawing on show.
TEST(Loading, ANewerLoadReplacesTheOneUnderWay)
{
    TestDir dir;
    const QString first = dir.write("first.dxf", dxf::Maker().line({0, 0}, {1, 1}).bytes());
    const QString second = dir.write("second.dxf", dxf::Maker().circle({0, 0}, 5).line({0, 0}, {9, 9}).bytes());
    ddvue::LoadSetup setup = viewer::realSetup();
    setup.reader = readerScript(dir, "slow", "exec sleep 600");
    Control c(setup);
    // The slow reader holds the first load; the second runs with the real one.
    QTimer::singleShot(200, [&] {
        c->setReader(viewer::realReader());
        c.call(ddvue::dispid::LoadFile, {second});
        EXPECT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    });
    c.call(ddvue::dispid::LoadFile, {first});
    EXPECT_TRUE(c.failedWith(Failure::Cancelled)) << c.error.description.toStdString();
    ASSERT_TRUE(c->document().hasDrawing());
    EXPECT_EQ(c->document().path(), second);
    EXPECT_EQ(c->document().drawing().size(), 2u);
}

// Converters and readers that hang are ended at their limit; the message
// says what took too long, and nothing about a damaged file.
TEST(Loading, WhatHangsIsEndedAtItsLimit)
{
    const QString drawing = viewer::fixture("r2000_1arc.dwg");
    if (drawing.isEmpty() || viewer::nodeMissing())
        GTEST_SKIP() << "no fixtures or no Node";
    TestDir dir;
    const QString made = dir.write("made.dxf", dxf::Maker().line({0, 0}, {1, 1}).bytes());

    ddvue::ConverterSetup hangs = converterScript(dir, "hangs", hangingConverter);
    hangs.limit = std::chrono::milliseconds(1500);
    Control converting(viewer::realSetup(hangs), ddvue::DxfCache(dir.path("cache")));
    QElapsedTimer clock;
    clock.start();
    converting.call(ddvue::dispid::LoadFile, {drawing});
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(converting.failedWith(Failure::DwgTimedOut)) << converting.error.description.toStdString();
    EXPECT_EQ(converting->converter().helperPid(), 0);
    // The drawing's own preview is shown, and the message says so.
    EXPECT_TRUE(converting->document().hasPreview());
    EXPECT_TRUE(converting.error.description.contains("预览图"));

    ddvue::LoadSetup slowReader = viewer::realSetup();
    slowReader.reader = readerScript(dir, "slow", "exec sleep 600");
    slowReader.reader.limit = std::chrono::milliseconds(1500);
    Control reading(slowReader);
    clock.restart();
    reading.call(ddvue::dispid::LoadFile, {made});
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(reading.failedWith(Failure::DxfTimedOut)) << reading.error.description.toStdString();
    for (const Control *c : {&converting, &reading})
        EXPECT_FALSE(c->error.description.contains("损坏")) << c->error.description.toStdString();
}

// ---- What the messages say ---------------------------------------------------------

// "可能已损坏" only where the file is: not for a converter that is missing,
// fails or takes too long, a reader that is missing or dies, or a cancel.
TEST(Loading, OnlyADamagedFileIsCalledDamaged)
{
    const QString drawing = viewer::fixture("r2000_1arc.dwg");
    if (drawing.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    TestDir dir;
    const QString made = dir.write("made.dxf", dxf::Maker().line({0, 0}, {1, 1}).bytes());
    const QString damagedDwg = dir.write("damaged.dwg", "AC1015 but only words follow");
    const QString damagedDxf = dir.write("damaged.dxf", "\x89PNG\r\n\x1a\n");
    ddvue::ConverterSetup noSecond = viewer::secondHelper();
    noSecond.script = dir.path("no-second.mjs");
    const struct {
        const char *name;
        ddvue::LoadSetup setup;
        QString file;
        Failure failure;
        bool damaged;
    } cases[] = {
        {"damaged DWG", viewer::realSetup(), damagedDwg, Failure::DwgDamaged, true},
        {"damaged DXF", viewer::realSetup(), damagedDxf, Failure::DxfUnreadable, true},
        {"no converter", viewer::realSetup(viewer::missingHelper()), drawing, Failure::ConverterMissing, false},
        {"converters that fail", {converterScript(dir, "fails", failingConverter), noSecond, viewer::realReader()},
         drawing, Failure::DwgNotConverted, false},
        {"no reader", {viewer::realHelper(), viewer::secondHelper(), {dir.path("no-reader"), {}}}, made,
         Failure::ReaderMissing, false},
        {"a reader that dies", {viewer::realHelper(), viewer::secondHelper(), readerScript(dir, "dies", "kill -9 $$")},
         made, Failure::ReaderFailed, false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        Control c(k.setup, ddvue::DxfCache(dir.path(QStringLiteral("cache-") + k.name)));
        c.call(ddvue::dispid::LoadFile, {k.file});
        EXPECT_TRUE(c.failedWith(k.failure)) << c.error.description.toStdString();
        EXPECT_EQ(c.error.description.contains("可能已损坏"), k.damaged) << c.error.description.toStdString();
        EXPECT_TRUE(c.error.description.contains(k.file));
    }
}

// ---- Bad input ---------------------------------------------------------------------

// Real drawings cut short, with bytes changed and with headers that lie, DWG
// and DXF (ASCII and binary), through converters, cache and reader: each
// fails with a clear message naming the file, or shows what could be read;
// none takes the host down or hangs it.
TEST(Loading, BrokenAndLyingDrawingsFailClearly)
{
    QStringList sources;
    for (const char *name : {"r2000_1arc.dwg", "ACAD_r2004_libereco.dwg", "drawings/example_r14.dwg",
                             "drawings/example_2007.dwg", "drawings/r2013_Text.dwg", "drawings/export_sample.dwg",
                             "drawings/example_2000_binary.dxf", "drawings/example_2007.dxf"})
        if (const QString path = viewer::fixture(QString::fromLatin1(name)); !path.isEmpty())
            sources << path;
    if (sources.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    TestDir dir;
    const struct {
        const char *name;
        std::function<QByteArray(QByteArray)> change;
    } changes[] = {
        {"cut to a third", [](QByteArray b) { return b.left(b.size() / 3); }},
        {"cut short at the end", [](QByteArray b) { return b.left(b.size() * 9 / 10); }},
        {"its first 128 bytes", [](QByteArray b) { return b.left(128); }},
        {"every 97th byte changed", [](QByteArray b) {
             for (qsizetype i = 0x200; i < b.size(); i += 97)
                 b[i] = char(b[i] ^ 0x5A);
             return b;
         }},
        {"every 31st byte inverted", [](QByteArray b) {
             for (qsizetype i = 0; i < b.size(); i += 31)
                 b[i] = char(~b[i]);
             return b;
         }},
        {"zeros after its header", [](QByteArray b) {
             b.replace(0x100, b.size() - 0x100, QByteArray(b.size() - 0x100, '\0'));
             return b;
         }},
        {"a release it is not", [](QByteArray b) { return b.startsWith("AC10") ? "AC1032" + b.mid(6) : b; }},
    };
    const std::vector<Failure> clear = {Failure::DwgDamaged,   Failure::DwgNotConverted,     Failure::DwgTimedOut,
                                        Failure::DxfUnreadable, Failure::ConvertedUnreadable, Failure::DxfTimedOut};
    ddvue::LoadSetup setup = viewer::realSetup();
    setup.converter.limit = setup.secondConverter.limit = setup.reader.limit = std::chrono::seconds(20);
    Control c(setup, ddvue::DxfCache(dir.path("cache")));
    int shown = 0, refused = 0;
    for (const QString &source : sources) {
        const QByteArray bytes = sketra::test::readAll(source);
        for (const auto &change : changes) {
            const QString path = dir.write(QStringLiteral("%1 %2").arg(change.name, QFileInfo(source).fileName()),
                                           change.change(bytes));
            SCOPED_TRACE(path.toStdString());
            QElapsedTimer clock;
            clock.start();
            c.call(ddvue::dispid::LoadFile, {path});
            EXPECT_LT(clock.elapsed(), 60000);
            if (c.last == com::S_OK) {
                ++shown;
                continue;
            }
            ++refused;
            bool known = false;
            for (Failure f : clear)
                known = known || c.failedWith(f);
            EXPECT_TRUE(known) << c.error.description.toStdString() << " / " << c->lastDetail().toStdString();
            EXPECT_TRUE(c.error.description.contains(path)) << c.error.description.toStdString();
        }
    }
    EXPECT_GT(refused, 0);
    // The control is still fine afterwards.
    c.call(ddvue::dispid::LoadFile, {sources.front()});
    EXPECT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    std::cout << shown << " of the broken drawings showed what could be read, " << refused << " were refused\n";
}

// ---- Every DWG fixture ---------------------------------------------------------------

// Drawings copied from Chinese Windows shares keep GBK names. Such a drawing
// opens by its own bytes, never the file whose name is their U+FFFD
// spelling, and what is told about it names it as the user knows it.
TEST(Loading, AGbkNamedDrawingOpensByItsBytesNeverItsDecoy)
{
    TestDir dir;
    const QString probe = dir.path("x");
    const QByteArray folder = QFile::encodeName(probe.left(probe.size() - 1));
    const QByteArray gbk = folder + sketra::test::kGbkTest; // 测试
    const QByteArray decoy = sketra::test::decoyOf(gbk);
    ASSERT_NE(gbk, decoy);
    struct Case {
        const char *type;
        QByteArray drawing;
    };
    std::vector<Case> cases = {{".dxf", dxf::Maker().circle({0, 0}, 5).line({0, 0}, {9, 9}).bytes()}};
    const QString arc = viewer::fixture("r2000_1arc.dwg");
    if (!arc.isEmpty() && viewer::helperPresent())
        cases.push_back({".dwg", sketra::test::readAll(arc)});
    Control c(viewer::realSetup(), ddvue::DxfCache(dir.path("cache")));
    for (const Case &k : cases) {
        SCOPED_TRACE(k.type);
        sketra::test::writeBytes(gbk + k.type, k.drawing);
        sketra::test::writeBytes(decoy + k.type, "not a drawing at all");
        c.call(ddvue::dispid::LoadFile, {filenames::toText(gbk + k.type)});
        ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
        EXPECT_GT(c->document().drawing().size(), 0u);
    }
    // Saved as DXF under a GBK name, from the GBK-named DXF shown.
    c.call(ddvue::dispid::LoadFile, {filenames::toText(gbk + ".dxf")});
    sketra::test::writeBytes(decoy + "-copy.dxf", "the decoy's own bytes");
    c.call(ddvue::dispid::SaveAsDxf, {filenames::toText(gbk + "-copy.dxf"), qint32(12), qint32(4)});
    ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    EXPECT_EQ(sketra::test::contentOf(gbk + "-copy.dxf"), cases.front().drawing);
    EXPECT_EQ(sketra::test::contentOf(decoy + "-copy.dxf"), "the decoy's own bytes");
    c.call(ddvue::dispid::LoadFile, {filenames::toText(gbk + "-gone.dxf")});
    EXPECT_NE(c.last, com::S_OK);
    EXPECT_TRUE(c.error.description.contains(QStringLiteral("测试-gone.dxf"))) << c.error.description.toStdString();
}

// Every DWG fixture of every release opens, converted by the first
// converter (ACAD_r2004_sample.dwg, on which a fresh writer traps, too).
// empty.dwg is an empty view without an error. What the converter's writer
// leaves out is drawn from the decoded objects: the wall, door and windows
// of AecObjects.dwg by their graphics, the wipeouts, table and multileader
// of example_r14.dwg; no fixture leaves anything out.
TEST(Loading, EveryDwgFixtureOfEveryReleaseOpens)
{
    const QStringList drawings = viewer::fixtureDrawings("dwg") + viewer::fixtureDrawings("drawings");
    if (drawings.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    TestDir dir;
    Control c(viewer::patient(viewer::realSetup()), ddvue::DxfCache(dir.path("cache")));
    for (const QString &path : drawings) {
        const QString name = QFileInfo(path).fileName();
        SCOPED_TRACE(name.toStdString());
        c.call(ddvue::dispid::LoadFile, {path});
        ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString() << " / " << c->lastDetail().toStdString();
        ASSERT_TRUE(c->document().hasDrawing());
        std::vector<com::Variant> none;
        const qint64 leftOut = c.call(ddvue::dispid::EntitiesLeftOut, none, com::PropertyGet).toI4();
        EXPECT_EQ(leftOut, c->document().leftOut());
        c.call(ddvue::dispid::SaveAsBmp, {dir.path(name + ".bmp")});
        ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
        const int ink = viewer::inkPixels(QImage(dir.path(name + ".bmp")));
        if (name == "empty.dwg") {
            EXPECT_EQ(c->document().drawing().size(), 0u);
            EXPECT_EQ(ink, 0);
        } else {
            EXPECT_GT(ink, 20);
        }
        EXPECT_EQ(leftOut, 0) << c->lastDetail().toStdString();
        if (name == "ACAD_r2004_sample.dwg") {
            EXPECT_GT(c->document().drawing().size(), 50u);
        }
    }
}

// The count of what was left out comes with a drawing from the cache too.
// The helper's seam makes its writer trap on an insert, which is then left
// out.
TEST(Loading, WhatTheConverterLeftOutIsToldAgainFromTheCache)
{
    const QString drawing = viewer::fixture("drawings/example_r14.dwg");
    if (drawing.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    qputenv("SKETRA_DWG2DXF_TRAP_ON", "1D0");
    const auto unset = qScopeGuard([] { qunsetenv("SKETRA_DWG2DXF_TRAP_ON"); });
    TestDir dir;
    const ddvue::DxfCache cache(dir.path("cache"));
    qint64 first = 0;
    {
        Control c(viewer::patient(viewer::realSetup()), cache);
        c.call(ddvue::dispid::LoadFile, {drawing});
        ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
        first = c->document().leftOut();
        EXPECT_EQ(first, 1);
    }
    Control again(viewer::patient(viewer::realSetup(viewer::missingHelper())), cache); // no conversion: from the cache
    again.call(ddvue::dispid::LoadFile, {drawing});
    ASSERT_EQ(again.last, com::S_OK) << again.error.description.toStdString();
    EXPECT_EQ(again->document().leftOut(), first);
}

// ---- Saving as DXF ---------------------------------------------------------------------

// The DXF shown, whole: a DXF fixture byte for byte (ASCII and binary), a
// DWG as its converted DXF, even after the file of that name changed.
TEST(Loading, SavingAsDxfWritesTheDxfShownWhole)
{
    TestDir dir;
    QStringList sources;
    for (const char *name : {"drawings/example_2007.dxf", "drawings/example_2000_binary.dxf",
                             "drawings/BLOCKFLIPPARAMETER.dxf", "drawings/r2007_Leader.dxf"}) {
        const QString path = viewer::fixture(QString::fromLatin1(name));
        if (!path.isEmpty())
            sources << path;
    }
    sources << dir.write("made.dxf", dxf::Maker().line({0, 0}, {1, 1}).text({0, 0}, 2, QStringLiteral("总图")).bytes());
    Control c;
    for (const QString &source : sources) {
        SCOPED_TRACE(source.toStdString());
        c.call(ddvue::dispid::LoadFile, {source});
        ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString() << " / " << c->lastDetail().toStdString();
        const QString target = dir.path("saved-" + QFileInfo(source).fileName());
        c.call(ddvue::dispid::SaveAsDxf, {target, qint32(12), qint32(4)});
        ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
        EXPECT_TRUE(sketra::test::readAll(target) == sketra::test::readAll(source));
    }

    const QString fixture = viewer::fixture("ACAD_r2000_libereco.dwg");
    if (fixture.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    const QString drawing = dir.path("plan.dwg");
    ASSERT_TRUE(QFile::copy(fixture, drawing));
    c.call(ddvue::dispid::LoadFile, {drawing});
    ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    const QByteArray converted = sketra::test::readAll(c->document().dxfPath());
    ASSERT_FALSE(converted.isEmpty());
    // The cache entry goes (as the cache's trimming would take it): the
    // saved DXF is still the one shown.
    QFile::remove(c->document().dxfPath());
    c.call(ddvue::dispid::SaveAsDxf, {dir.path("out/plan.dxf"), qint32(12), qint32(4)});
    EXPECT_TRUE(c.failedWith(Failure::WriteFailed)); // no folder "out": nothing written
    QDir().mkpath(dir.path("out"));
    c.call(ddvue::dispid::SaveAsDxf, {dir.path("out/plan.dxf"), qint32(12), qint32(4)});
    ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    EXPECT_TRUE(sketra::test::readAll(dir.path("out/plan.dxf")) == converted);
    EXPECT_EQ(QDir(dir.path("out")).entryList(QDir::Files | QDir::Hidden), QStringList({"plan.dxf"}));
}

} // namespace
