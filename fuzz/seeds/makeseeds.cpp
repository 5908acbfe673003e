// SPDX-License-Identifier: MIT
// Writes the files the thumbnail tests make into a folder per fuzz target,
// to seed each target's corpus: fuzz_seeds FOLDER.

#include "cdrfixture.h"
#include "dgnfixture.h"
#include "dxfmaker.h"
#include "dwgfixture.h"
#include "pictures.h"
#include "wmffixture.h"

#include "picturecoders.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

namespace dwg = sketra::test::dwg;
namespace cdr = sketra::test::cdr;
namespace wmf = sketra::test::wmf;
namespace pic = sketra::test::pictures;

using Seeds = std::vector<QByteArray>;

// Packed bitmaps of every depth and compression the readers take.
Seeds bitmaps()
{
    QImage sixteen(13, 7, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 16; ++i)
        table << qRgb(i * 16, 255 - i * 16, i * 8);
    sixteen.setColorTable(table);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            sixteen.setPixel(x, y, uint((x + y) % 16));
    // The copied indices run up to 15 but the new table has only entries 0 and 1, so the loop
    // below has to rewrite every pixel.
    QImage two = sixteen.copy();
    two.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            two.setPixel(x, y, uint((x ^ y) & 1));
    Seeds s = {dwg::packedDib(dwg::linesOnWhite(), 8), dwg::packedDib(dwg::linesOnWhite(), 8, 6),
               dwg::packedDib(sixteen, 4), dwg::packedDib(two, 1), dwg::packedDib(pic::quartered(9, 5), 24),
               dwg::packedDib(pic::quartered(9, 5), 32)};
    // Run-length rows: runs, a delta, literal runs, the end marks.
    auto rle = [](int bits, const QByteArray &data) {
        return dwg::runLengthDib(6, 4, bits, {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)}, data);
    };
    // The length is given because the data holds zero bytes; without it the array would end before
    // the first of them.
    s.push_back(rle(8, QByteArray("\x02\x01\x00\x02\x02\x01\x00\x03\x01\x02\x01\x00\x00\x00\x02\x02\x00\x01", 18)));
    s.push_back(rle(4, QByteArray("\x04\x12\x00\x02\x01\x02\x00\x03\x12\x10\x00\x00\x02\x21\x00\x01", 16)));
    return s;
}

Seeds drawings()
{
    dwg::Drawing metafileOnly;
    metafileOnly.entries = {{1, QByteArray(80, '\0')}, {3, wmf::filled(Qt::red)}};
    dwg::Drawing two;
    // Two entries carry the same number but bitmaps of different size and depth, so the reader
    // meets a drawing with more than one candidate.
    two.entries = {{2, dwg::packedDib(dwg::linesOnWhite(10, 10))}, {2, dwg::packedDib(pic::quartered(7, 5), 24)}};
    Seeds s = {dwg::withPreview(dwg::linesOnWhite()), dwg::withPreview(pic::quartered(20, 10), 24),
               dwg::build(metafileOnly), dwg::build(two)};
    // Each bitmap is also wrapped in a drawing, so its depth or compression is reached through the
    // container as well as directly by the dib target. With the four above this gives 4 + 8 = 12
    // seeds.
    for (const QByteArray &bitmap : bitmaps()) {
        dwg::Drawing d;
        d.entries = {{1, QByteArray(20, '\x11')}, {2, bitmap}};
        s.push_back(dwg::build(d));
    }
    return s;
}

Seeds corelDrawings()
{
    // The third file puts its preview one level down, behind a chunk of three bytes; RIFF pads
    // such an odd length to an even one, so a reader that forgets the padding loses its place.
    Seeds s = {cdr::drawing(dwg::linesOnWhite()), cdr::drawing(pic::quartered(9, 5), 24),
               cdr::riff("CDR5", cdr::chunk("odd1", "abc") + cdr::riff("CDR5", cdr::disp(dwg::packedDib(dwg::linesOnWhite(8, 8)))))};
    for (const QByteArray &bitmap : bitmaps())
        s.push_back(cdr::riff("CDRA", cdr::disp(bitmap)));
    return s;
}

Seeds metafiles()
{
    using namespace wmf;
    QImage square(2, 2, QImage::Format_RGB32);
    square.fill(qRgb(0, 255, 0));
    const QByteArray dib = dwg::packedDib(square, 24);
    // A metafile numbers its objects in the order they are created, so the pen is 0, the red brush
    // 1 and the null brush 2. Each select relies on that count: another object made in between
    // would shift the numbers after it.
    const QByteArray shapes =
        window(0, 0, 2000, 1000) + pen(Qt::black) + select(0) + solidBrush(Qt::red) + select(1)
        + ellipse(0, 0, 500, 500) + polygon({{1000, 0}, {1500, 0}, {1500, 500}}) + nullBrush() + select(2)
        + rectangle(600, 600, 900, 900) + moveTo(0, 990) + lineTo(1990, 990) + polyline({{1990, 0}, {1990, 990}})
        + textOut(1100, 600, "AB") + stretchDib(QRect(1000, 0, 1000, 1000), dib, {2, 2});
    // The records the player knows that the fixture has no maker for.
    const QByteArray more =
        window(-100, 100, 200, -200) + record(0x001E, {}) + record(0x0103, {7}) + record(0x020E, {50, 50})
        + record(0x0201, {0x00FF, 0}) + record(0x0102, {2}) + record(0x02FC, {2, 0x00FF, 0, 3}) + select(0)
        + record(0x0416, {50, 50, -50, -50}) + record(0x081A, {0, 50, 50, 0, 60, 60, -60, -60})
        + record(0x0817, {0, -50, -50, 0, 60, 60, -60, -60}) + record(0x0830, {10, 50, 50, 10, 60, 60, -60, -60})
        + record(0x061C, {10, 10, 40, 40, -40, -40}) + record(0x0538, {2, 3, 3, 0, 0, 50, 0, 50, 50, 0, 0, -50, 0, -50, -50})
        + record(0x041F, {0x00FF, 0, 5, 5}) + record(0x061D, {0x0021, 0x00F0, 20, 20, -10, -10})
        + record(0x02FB, {-20, 0, 900, 0, 700, 1, 0, 0x0086, 0}, QByteArray("SimSun\0", 7)) + select(1)
        + record(0x012E, {24}) + record(0x0209, {0, 0x00FF})
        + record(0x0A32, {0, 0, 2, 6, -50, -50, 50, 50}, "\xd6\xd0") + record(0x0127, {-1})
        + record(0x0142, {5, 0}, dib) + select(2) + rectangle(-90, 90, 90, -90)
        + record(0x0940, {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0}, dib)
        + record(0x0B41, {0x0086, 0x00EE, 2, 2, 0, 0, -40, 40, 10, 10}, dib) + record(0x020F, {5, 5})
        + record(0x0410, {2, 1, 2, 1}) + record(0x01F0, {0});
    // The last seed is built with its bounds cleared, so the player also gets a file made without
    // them.
    File noPlaceable;
    noPlaceable.bounds.reset();
    return {filled(Qt::red), metafile(shapes), metafile(more), filled(Qt::blue, noPlaceable)};
}

Seeds designFiles(const QString &folder)
{
    namespace dgn = sketra::test::dgn;
    // Each inner list is one file, each row a geometry as well-known text with an OGR style
    // string. The third file leaves its styles empty, so its shapes come without pen or brush.
    const std::vector<std::vector<dgn::Row>> tables = {
        {{"LINESTRING (0 0, 1000 0, 1000 300)", "PEN(c:#ff0000)"}},
        {{"POLYGON ((10 10, 40 10, 40 40, 10 10))", "BRUSH(fc:#00ff00)"}, {"POINT (5 5)", "LABEL(t:\"图 A\",s:4g)"}},
        {{"LINESTRING (0 0, 0 1000)", ""}, {"POLYGON ((0 0, 10 0, 10 10))", ""}, {"POINT (1 1)", ""}},
    };
    Seeds s;
    for (size_t i = 0; i < tables.size(); ++i) {
        const QString path = folder + QStringLiteral("/made%1.dgn").arg(i);
        // Removes what an interrupted run may have left under this name.
        QFile::remove(path);
        const QString why = dgn::write(path, tables[i]);
        // A non-empty result is the error message. The failure costs only this seed; the other
        // tables and the version 8 file still follow.
        if (!why.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            continue;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            s.push_back(file.readAll());
        // Closed before the removal, because some systems refuse to delete an open file.
        file.close();
        QFile::remove(path);
    }
    s.push_back(dgn::version8());
    return s;
}

// Each picture coder's file, behind the byte that picks the coder.
Seeds pictures()
{
    Seeds s;
    const auto &coders = sketra::fuzz::pictureCoders();
    // The index counts coders, not seeds: a coder that throws or gives an empty file is skipped,
    // yet the later ones keep their own numbers. The picture target takes the first byte modulo
    // the number of coders, so in a table of ten the byte 3 picks coder 3 again.
    for (size_t index = 0; index < coders.size(); ++index) {
        try { // the converter writes most of the coders it reads, not all
            const QByteArray file = pic::encode(pic::quartered(40, 30), coders[index]);
            if (!file.isEmpty())
                s.push_back(char(index) + file);
        } catch (const std::exception &) {
        }
    }
    return s;
}

// Drawings the DXF tests make, each as ASCII, as binary and as binary of
// release 12 (group codes of one byte).
Seeds dxfDrawings()
{
    namespace dxf = sketra::test::dxf;
    dxf::Maker small;
    small.layer(QStringLiteral("off"), -2).onLayer(QStringLiteral("off")).line({0, 0}, {3, 4});
    small.onLayer(QStringLiteral("0")).arc({0, 0}, 5, 10, 200, 1).polyline({{0, 0}, {2, 0}, {2, 2}}, true, 4);
    // A DXF solid takes its last two corners crosswise, so this order gives a square; going round
    // the outline would give a bow tie.
    small.solid({0, 0}, {1, 0}, {0, 1}, {1, 1}, 2).unbounded("RAY", {0, 0}, {1, 1});
    Seeds s;
    for (const QByteArray &ascii : {dxf::everyKind(), small.bytes(), dxf::manyEntities(40, 100)}) {
        s.push_back(ascii);
        s.push_back(dxf::binaryDxf(ascii));
        // replace changes the array it is called on, so it works on a copy and leaves the ASCII
        // drawing as it was. The old and new version marks are equally long. Three drawings in
        // three forms make nine seeds.
        QByteArray twelve = ascii;
        s.push_back(dxf::binaryDxf(twelve.replace("AC1015", "AC1009"), true));
    }
    return s;
}

bool write(const QString &folder, const Seeds &seeds)
{
    // mkpath also succeeds when the folder already exists, so a second run into the same place
    // works.
    if (!QDir().mkpath(folder))
        return false;
    for (size_t i = 0; i < seeds.size(); ++i) {
        // The number is padded to three digits, as in seed007. A rerun overwrites files of the
        // same name, but seeds with higher numbers from an earlier, longer run stay.
        QFile file(folder + QStringLiteral("/seed%1").arg(i, 3, 10, QChar(u'0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(seeds[i]) != seeds[i].size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application is constructed, which is when Qt chooses its platform
    // plugin; this way no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Tested after the application is made, because Qt takes the options it knows out of argc and
    // argv; what remains must be the program name and the folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const QString root = QFile::decodeName(argv[1]);
    // Needed before the loop: designFiles puts its temporary drawings straight into this folder,
    // and it runs before write creates the target's subfolder. A failure here is not tested, but
    // shows when write cannot make its own folder.
    QDir().mkpath(root);
    // The first member names both the subfolder and the target in the error message. Only the DGN
    // maker needs a folder, so a lambda hands it the root.
    const std::vector<std::pair<const char *, std::function<Seeds()>>> targets = {
        {"dwgpreview", drawings},
        {"dib", bitmaps},
        {"cdr", corelDrawings},
        {"metafile", metafiles},
        {"dgn", [&] { return designFiles(root); }},
        {"picture", pictures},
        {"dxf", dxfDrawings},
    };
    for (const auto &[name, make] : targets)
        if (!write(root + u'/' + QString::fromLatin1(name), make())) {
            std::fprintf(stderr, "cannot write the seeds of %s\n", name);
            return 1;
        }
    return 0;
}
