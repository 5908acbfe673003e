// SPDX-License-Identifier: MIT
// What a drawing that cannot be shown is told as: a DWG whose first
// conversion cannot be read goes to the second converter before it fails,
// and its failure says what was tried; a drawing too large for the reader,
// by its inserts or by the memory it needs, is told as too large, never as
// damaged; the reader's memory has a limit of its own; a block library
// opens empty.

#include "controlhost.h"
#include "dxfmaker.h"
#include "testenv.h"
#include "viewertest.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using ddvue::Failure;
using sketra::test::TestDir;
using sketra::test::viewer::Control;
namespace viewer = sketra::test::viewer;
namespace dxf = sketra::test::dxf;

// A converter that writes `content` as the DXF of every drawing.
QByteArray writingConverter(const QByteArray &content)
{
    return R"(
import fs from 'node:fs';
import readline from 'node:readline';
process.stdout.write('{"ready":true}\n');
for await (const line of readline.createInterface({ input: process.stdin })) {
  const r = JSON.parse(line);
  fs.writeFileSync(Buffer.from(r.out, 'base64'), Buffer.from(')"
           + content.toBase64() + R"(', 'base64'));
  process.stdout.write(JSON.stringify({ id: r.id, ok: true, left_out: 0 }) + '\n');
}
)";
}

TEST(LoadRefusals, AConversionThatCannotBeReadGoesToTheSecondConverter)
{
    if (viewer::nodeMissing())
        GTEST_SKIP() << "no Node";
    TestDir dir;
    const QString drawing = dir.write("plan.dwg", "AC1032 a drawing the test's converters never look at");
    const QByteArray good = dxf::Maker().line({0, 0}, {10, 10}).circle({5, 5}, 2).bytes();
    const QByteArray unreadable = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n";
    const auto writing = [&](const char *name, const QByteArray &content) {
        return viewer::scriptedHelper(dir.path({}), writingConverter(content), QString::fromLatin1(name) + ".mjs");
    };
    {
        ddvue::LoadSetup setup{writing("first", unreadable), writing("second", good), viewer::realReader()};
        Control c(setup, ddvue::DxfCache(dir.path("cache-1")));
        c.call(ddvue::dispid::LoadFile, {drawing});
        ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
        EXPECT_EQ(c->document().drawing().size(), 2u);
    }
    {
        ddvue::LoadSetup setup{writing("first2", unreadable), writing("second2", unreadable), viewer::realReader()};
        Control c(setup, ddvue::DxfCache(dir.path("cache-2")));
        c.call(ddvue::dispid::LoadFile, {drawing});
        EXPECT_TRUE(c.failedWith(Failure::ConvertedUnreadable)) << c.error.description.toStdString();
        // Plain words: the drawing could not be read, and what was tried.
        EXPECT_TRUE(c.error.description.startsWith("无法读取这个 DWG 图")) << c.error.description.toStdString();
        EXPECT_TRUE(c.error.description.contains("两种转换方法都试过了"));
        EXPECT_FALSE(c.error.description.contains("可能已损坏"));
        EXPECT_TRUE(c.error.description.contains(drawing));
        // Both converters' words reach the log.
        EXPECT_TRUE(c->lastDetail().contains("then")) << c->lastDetail().toStdString();
    }
}

// A line of ten lines in a block.
dxf::Maker tenLines()
{
    dxf::Maker ten;
    for (int i = 0; i < 10; ++i)
        ten.line({double(i), 0}, {double(i), 1});
    return ten;
}

// A drawing refused for its size is told so, at once, and never as damaged.
TEST(LoadRefusals, ADrawingTooLargeIsToldSoAndWhy)
{
    TestDir dir;
    dxf::Maker bomb;
    bomb.block("TEN", tenLines()).arrayInsert("TEN", {0, 0}, 30000, 30000, 1);
    // A block of one line in an array of 1000 × 1000: a million entities,
    // more than 64 MB of memory holds.
    dxf::Maker one;
    one.line({0, 0}, {0, 1});
    dxf::Maker million;
    million.block("ONE", one).arrayInsert("ONE", {0, 0}, 1000, 1000, 1);
    // 4470 × 4470 lines: twenty million, just within the count, more
    // than the reader's memory holds whatever the machine.
    dxf::Maker array;
    array.block("ONE", one).arrayInsert("ONE", {0, 0}, 4470, 4470, 1);
    ddvue::LoadSetup small = viewer::realSetup();
    small.reader.memoryLimit = qint64(64) << 20;
    const struct {
        const char *name;
        QByteArray bytes;
        ddvue::LoadSetup setup;
        Failure failure;
        const char *why;
    } cases[] = {
        {"inserts past any drawing", bomb.bytes(), viewer::realSetup(), Failure::TooManyEntities, "图元超过"},
        {"more entities than the memory holds", million.bytes(), small, Failure::TooMuchMemory, "内存"},
        {"an array of 4470 × 4470", array.bytes(), viewer::realSetup(), Failure::TooMuchMemory, "内存"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const QString path = dir.write("large.dxf", k.bytes);
        Control c(k.setup, ddvue::DxfCache(dir.path("cache")));
        QElapsedTimer clock;
        clock.start();
        c.call(ddvue::dispid::LoadFile, {path});
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(c.failedWith(k.failure)) << c.error.description.toStdString();
        EXPECT_TRUE(c.error.description.startsWith("图形太大")) << c.error.description.toStdString();
        EXPECT_TRUE(c.error.description.contains(QString::fromUtf8(k.why)));
        EXPECT_FALSE(c.error.description.contains("可能已损坏"));
        EXPECT_TRUE(c.error.description.contains(path));
    }
}

// A drawing of few entities that needs more memory than the reader may
// take (one polyline of two million points) reaches the reader's limit:
// the reader says so and the drawing is told as too large; the caller's
// memory is untouched.
TEST(LoadRefusals, TheReaderStopsAtItsMemoryLimitAndSaysSo)
{
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves its shadow memory as address space
    // before the reader starts: a limit on that space measures nothing there.
    GTEST_SKIP() << "an address-space limit means nothing under the address sanitizer";
#endif
    TestDir dir;
    QByteArray polyline = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLWPOLYLINE\r\n  8\r\n0\r\n100\r\nAcDbPolyline\r\n"
                          " 90\r\n2000000\r\n 70\r\n0\r\n";
    polyline.reserve(polyline.size() + 2000000 * 24);
    for (int i = 0; i < 2000000; ++i)
        polyline += " 10\r\n" + QByteArray::number(i % 1000) + "\r\n 20\r\n" + QByteArray::number(i / 1000) + "\r\n";
    polyline += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const QString path = dir.write("long.dxf", polyline);
    ddvue::LoadSetup setup = viewer::realSetup();
    setup.reader.memoryLimit = qint64(48) << 20;
    Control c(setup, ddvue::DxfCache(dir.path("cache")));
    QElapsedTimer clock;
    clock.start();
    c.call(ddvue::dispid::LoadFile, {path});
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(c.failedWith(Failure::TooMuchMemory)) << c.error.description.toStdString() << " / "
                                                      << c->lastDetail().toStdString();
    EXPECT_TRUE(c->lastDetail().contains("MB of memory")) << c->lastDetail().toStdString();
    // With the default limit the same drawing is read.
    Control ample(viewer::realSetup(), ddvue::DxfCache(dir.path("cache2")));
    ample.call(ddvue::dispid::LoadFile, {path});
    EXPECT_EQ(ample.last, com::S_OK) << ample.error.description.toStdString();
}

// A block library (blocks, no entities) is a valid drawing: it opens, empty,
// and is never told as damaged.
TEST(LoadRefusals, ABlockLibraryOpensEmpty)
{
    dxf::Maker part;
    part.line({0, 0}, {10, 0}).circle({5, 5}, 2);
    QByteArray library = dxf::Maker().block("PART", part).bytes();
    // The maker's drawing, its ENTITIES section taken out.
    const qsizetype start = library.indexOf("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
    ASSERT_GE(start, 0);
    library.remove(start, library.indexOf("  0\r\nENDSEC\r\n", start) + 13 - start);
    ASSERT_FALSE(library.contains("ENTITIES"));
    TestDir dir;
    const QString path = dir.write("library.dxf", library);
    Control c(viewer::realSetup(), ddvue::DxfCache(dir.path("cache")));
    c.call(ddvue::dispid::LoadFile, {path});
    EXPECT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    EXPECT_FALSE(c.error.description.contains("可能已损坏"));
    ASSERT_TRUE(c->document().hasDrawing());
    EXPECT_EQ(c->document().drawing().size(), 0u);
}

// No drawing of the fixture folders fails whole: every DXF, and every DWG
// of drawings2/ (those of drawings/ open in the loading test), opens with a
// drawing, whatever it leaves out.
TEST(LoadRefusals, EveryFixtureDrawingOpens)
{
    const QString root = sketra::test::fixturesDir();
    if (root.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    QStringList paths;
    for (const char *folder : {"drawings", "drawings2"}) {
        const QDir dir(root + QLatin1String(folder));
        for (const QString &name : dir.entryList({QStringLiteral("*.dxf"), QStringLiteral("*.dwg")}, QDir::Files))
            if (name.endsWith(u".dxf") || QLatin1String(folder) == QLatin1String("drawings2"))
                paths << dir.filePath(name);
    }
    ASSERT_GT(paths.size(), 40);
    TestDir dir;
    Control c(viewer::patient(viewer::realSetup()), ddvue::DxfCache(dir.path("cache")));
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        c.call(ddvue::dispid::LoadFile, {path});
        EXPECT_EQ(c.last, com::S_OK) << c.error.description.toStdString() << " / " << c->lastDetail().toStdString();
        EXPECT_TRUE(c->document().hasDrawing());
    }
}

} // namespace
