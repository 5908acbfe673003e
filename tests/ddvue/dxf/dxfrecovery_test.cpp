// SPDX-License-Identifier: MIT
// Drawings that are read although something in them is wrong or unusual: a
// malformed group costs only the entity it stands in, ASCII or binary; a
// file whose first section is BLOCKS is a drawing, and so is one without
// entities.

#include "ddvue/dxf/dxfreader.h"

#include "dxfmaker.h"
#include "testenv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using sketra::test::TestDir;
namespace dxf = sketra::test::dxf;

ddvue::DxfRead readBytes(const TestDir &dir, const QByteArray &bytes)
{
    return ddvue::readDxf(QFile::encodeName(dir.write("d.dxf", bytes)));
}

// The x of each line drawn (lines are vertical here), in order.
std::vector<double> lineXs(const ddvue::Drawing &d)
{
    std::vector<double> xs;
    for (const ddvue::Entity &e : d.entities())
        xs.push_back(e.bounds.center().x());
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Five vertical lines at x = 0 … 4; the line at x = 2 gets the bad group.
QByteArray fiveLines()
{
    dxf::Maker m;
    for (int i = 0; i < 5; ++i)
        m.line({double(i), 0}, {double(i), 10});
    return m.bytes();
}

// Where the groups of the line at x = 2 start, past its type.
qsizetype thirdLine(const QByteArray &bytes, const QByteArray &type)
{
    qsizetype at = bytes.indexOf("ENTITIES");
    for (int i = 0; i < 3; ++i)
        at = bytes.indexOf(type, at + 1);
    return at + type.size();
}

TEST(DxfRecovery, AMalformedGroupCostsOnlyItsEntity)
{
    const QByteArray ascii = fiveLines();
    const QByteArray binary = dxf::binaryDxf(ascii);
    const qsizetype a = thirdLine(ascii, "LINE\r\n");
    const qsizetype b = thirdLine(binary, QByteArray("LINE\0", 5));
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        // A text value broken by a line feed, as some converters write it.
        {"a value broken over two lines", ascii.left(a) + "  1\r\nfirst half\r\nsecond half\r\n" + ascii.mid(a)},
        {"a group code past every code", ascii.left(a) + " 5000\r\nvalue\r\n" + ascii.mid(a)},
        {"a group code that is text", ascii.left(a) + "x10\r\n0\r\n" + ascii.mid(a)},
        {"a NUL byte in a value", ascii.left(a) + "  8\r\nla" + QByteArray(1, '\0') + "yer\r\n" + ascii.mid(a)},
        {"a line longer than any drawing writes",
         ascii.left(a) + "  1\r\n" + QByteArray(2 << 20, 'A') + "\r\n" + ascii.mid(a)},
        {"binary: a group code past every code", binary.left(b) + QByteArray("\xFF\x7F\x01\x02\x03", 5) + binary.mid(b)},
    };
    TestDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ddvue::DxfRead read = readBytes(dir, c.bytes);
        ASSERT_TRUE(read.drawing) << read.error.toStdString();
        EXPECT_EQ(lineXs(*read.drawing), (std::vector<double>{0, 1, 3, 4}));
        EXPECT_EQ(read.drawing->skipped(), 1);
        EXPECT_EQ(read.skipped, 1);
    }
}

// The rest of a drawing that breaks off inside a record is not made up: a
// file cut short is still refused.
TEST(DxfRecovery, AFileCutShortAfterAMalformedGroupIsRefused)
{
    const QByteArray ascii = fiveLines();
    const qsizetype a = thirdLine(ascii, "LINE\r\n");
    TestDir dir;
    const ddvue::DxfRead read = readBytes(dir, ascii.left(a) + "xyz\r\n 10\r\n2\r\n");
    EXPECT_FALSE(read.drawing);
    EXPECT_TRUE(read.error.contains("no group code")) << read.error.toStdString();
}

// Blocks first, then the entities, nothing before them: a drawing, with
// its insert drawn from the block.
TEST(DxfRecovery, ADrawingThatStartsWithItsBlocksIsRead)
{
    const QByteArray blocksFirst = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n"
                                   "  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\nB1\r\n 70\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n"
                                   "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n0\r\n 21\r\n5\r\n"
                                   "  0\r\nENDBLK\r\n  8\r\n0\r\n  0\r\nENDSEC\r\n"
                                   "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                                   "  0\r\nINSERT\r\n  8\r\n0\r\n  2\r\nB1\r\n 10\r\n7\r\n 20\r\n1\r\n"
                                   "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n20\r\n 20\r\n0\r\n 11\r\n20\r\n 21\r\n5\r\n"
                                   "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    TestDir dir;
    // A binary file without a header is one of release 12: group codes of one byte.
    for (const QByteArray &bytes : {blocksFirst, dxf::binaryDxf(blocksFirst, true)}) {
        const ddvue::DxfRead read = readBytes(dir, bytes);
        ASSERT_TRUE(read.drawing) << read.error.toStdString();
        ASSERT_EQ(read.drawing->size(), 2u);
        EXPECT_EQ(lineXs(*read.drawing), (std::vector<double>{7, 20}));
        EXPECT_EQ(read.drawing->extents(), QRectF(QPointF(7, 0), QPointF(20, 6)));
    }
}

// A block library: blocks and no ENTITIES section, valid DXF. It is read
// as an empty drawing, the blocks in it (and whatever follows them) as
// they are; but a file that stops before any entities without its EOF was
// cut short, and is refused.
TEST(DxfRecovery, ABlockLibraryIsAnEmptyDrawing)
{
    const QByteArray blocks = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n"
                              "  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\nB1\r\n 70\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n"
                              "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n0\r\n 21\r\n5\r\n"
                              "  0\r\nENDBLK\r\n  8\r\n0\r\n  0\r\nENDSEC\r\n";
    const QByteArray header = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
                              "  0\r\nENDSEC\r\n";
    const QByteArray objects = "  0\r\nSECTION\r\n  2\r\nOBJECTS\r\n  0\r\nDICTIONARY\r\n  5\r\nC\r\n"
                               "  0\r\nENDSEC\r\n";
    const QByteArray eof = "  0\r\nEOF\r\n";
    const struct {
        const char *name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"blocks alone", blocks + eof, true},
        {"a header, blocks and objects", header + blocks + objects + eof, true},
        {"cut short after the blocks", header + blocks, false},
    };
    TestDir dir;
    for (const auto &c : cases) {
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", ASCII"));
            // A binary file without a header is one of release 12.
            const bool release12 = !c.bytes.contains("HEADER");
            const ddvue::DxfRead read = readBytes(dir, binary ? dxf::binaryDxf(c.bytes, release12) : c.bytes);
            if (!c.opens) {
                EXPECT_FALSE(read.drawing);
                EXPECT_EQ(read.error, QStringLiteral("the file ends before its entities"));
                continue;
            }
            ASSERT_TRUE(read.drawing) << read.error.toStdString();
            EXPECT_EQ(read.drawing->size(), 0u);
            EXPECT_EQ(read.skipped, 0);
        }
    }
}

} // namespace
