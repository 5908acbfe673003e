// SPDX-License-Identifier: MIT
// The control reaches the files it is named, by their bytes: an input or
// output whose name is not UTF-8 (测试 in GBK) is read and written as named,
// and a decoy beside it, named with the U+FFFD spelling of the same bytes,
// is never read, written or taken for it.

#include "thumbnail/control/thumbnailctrl.h"

#include "dwgfixture.h"
#include "rawnames.h"
#include "testenv.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace thumbnail;
using sketra::test::TestDir;
namespace fx = sketra::test::dwg;
using sketra::test::contentOf;
using sketra::test::decoyOf;
using sketra::test::kGbkTest;
using sketra::test::textOf;
using sketra::test::there;
using sketra::test::writeBytes;

// An 8-bit preview of one colour.
QImage solid(QRgb colour)
{
    QImage image(40, 30, QImage::Format_Indexed8);
    // The table has one entry, so filling with index 0 gives every pixel that colour.
    image.setColorTable({colour});
    image.fill(0);
    return image;
}

// Red and blue lie at opposite ends of two channels, so a pixel of the output tells which of the
// two drawings was read.
const QRgb real = qRgb(255, 0, 0);
const QRgb decoy = qRgb(0, 0, 255);

// JPG loses some precision, so each channel may be off by up to 23. For example (250, 4, 2) counts
// as real red, while the decoy blue misses by 255 in the red channel.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 && std::abs(qBlue(a) - qBlue(b)) < 24;
}

class ByteNames : public ::testing::Test {
protected:
    // folder is built from dir, so dir must stay declared before it: members are initialised in
    // declaration order.
    ByteNames() : folder(dir.path().toUtf8()) {}

    // A drawing under the GBK name and its decoy, each with its own colour.
    void makeDrawings()
    {
        writeBytes(folder + kGbkTest + ".dwg", fx::withPreview(solid(real)));
        writeBytes(folder + decoyOf(kGbkTest) + ".dwg", fx::withPreview(solid(decoy)));
    }
    // The control takes QString names, so the raw bytes of the full path go through textOf first.
    QString named(const QByteArray &relative) const { return textOf(folder + relative); }

    TestDir dir;
    const QByteArray folder;
    CThumbNailCtrl control;
};

TEST_F(ByteNames, GetThumbNailReadsAndWritesTheNamedFilesNeverTheirDecoys)
{
    makeDrawings();
    const QByteArray decoyFolder = folder + decoyOf(kGbkTest);
    // A plain file occupies the decoy folder's name, so an output folder wrongly made under that
    // spelling would collide with it; its content is checked again after the loop.
    writeBytes(decoyFolder, "a file where the decoy output folder would go");
    struct Case {
        PicOutFormat format;
        const char *coder;
    };
    // DIB output is read back with the BMP decoder, so both formats are expected to hold a BMP
    // file. The number of the format goes into the output name, which keeps the four results
    // apart.
    for (const Case &c : {Case{PicOutFormat::BMP, "BMP"}, Case{PicOutFormat::DIB, "BMP"},
                          Case{PicOutFormat::JPG, "JPEG"}, Case{PicOutFormat::PNG, "PNG"}}) {
        SCOPED_TRACE(c.coder);
        // The output goes into a GBK-named folder that does not exist yet.
        const QByteArray out = kGbkTest + '/' + kGbkTest + QByteArray::number(int(c.format)) + ".out";
        // The decoy spelling is applied to the folder and the file name together.
        const QByteArray decoyOut = decoyOf(out);
        ASSERT_TRUE(control.GetThumbNail(named(kGbkTest + ".dwg"), named(out), 80, 80, c.format));
        const QByteArray written = contentOf(folder + out);
        ASSERT_FALSE(written.isEmpty());
        const QImage image = QImage::fromData(written, c.coder);
        ASSERT_EQ(image.size(), QSize(80, 80));
        // The centre pixel decides which drawing was used; near() is needed because this check
        // also runs on the JPG result.
        EXPECT_TRUE(near(image.pixel(40, 40), real)) << std::hex << image.pixel(40, 40);
        EXPECT_FALSE(there(folder + decoyOut));
    }
    EXPECT_EQ(contentOf(decoyFolder), "a file where the decoy output folder would go");
    EXPECT_EQ(control.GetLastErrorCode(), 0);
}

TEST_F(ByteNames, AnExistingDecoyOutputIsLeftAsItWas)
{
    makeDrawings();
    writeBytes(folder + decoyOf(kGbkTest) + ".bmp", "the decoy's own bytes");
    ASSERT_TRUE(control.GetThumbNail(named(kGbkTest + ".dwg"), named(kGbkTest + ".bmp"), 80, 80,
                                     PicOutFormat::BMP));
    EXPECT_EQ(contentOf(folder + decoyOf(kGbkTest) + ".bmp"), "the decoy's own bytes");
    // A BMP file starts with the letters BM, so this shows that the picture went to the GBK name.
    EXPECT_EQ(contentOf(folder + kGbkTest + ".bmp").left(2), "BM");
}

TEST_F(ByteNames, GetFileIconFindsTheNamedInputAndWritesTheNamedOutput)
{
    // Only the GBK-named file is there: its decoy name is missing.
    writeBytes(folder + kGbkTest + ".txt", "notes\n");
    writeBytes(folder + decoyOf(kGbkTest) + ".bmp", "the decoy's own bytes");
    ASSERT_TRUE(control.GetFileIcon(named(kGbkTest + ".txt"), named(kGbkTest + ".bmp"), PicOutFormat::BMP,
                                    IconSize::LargeIcon));
    const QByteArray written = contentOf(folder + kGbkTest + ".bmp");
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(QImage::fromData(written, "BMP").size(), QSize(32, 32));
    EXPECT_EQ(contentOf(folder + decoyOf(kGbkTest) + ".bmp"), "the decoy's own bytes");
}

TEST_F(ByteNames, ANamedFileThatIsMissingIsMissingThoughItsDecoyIsThere)
{
    writeBytes(folder + decoyOf(kGbkTest) + ".dwg", fx::withPreview(solid(decoy)));
    const QString missing = named(kGbkTest + ".dwg");
    // Both entry points must refuse the missing input in the same way, with one status and one
    // message.
    for (bool icon : {false, true}) {
        SCOPED_TRACE(icon ? "GetFileIcon" : "GetThumbNail");
        try {
            if (icon)
                control.GetFileIcon(missing, named("out.bmp"), PicOutFormat::BMP, IconSize::LargeIcon);
            else
                control.GetThumbNail(missing, named("out.bmp"), 80, 80, PicOutFormat::BMP);
            // Reached only when the call returned normally. FAIL also leaves the test at once, so
            // the other entry point is then not tried.
            FAIL() << "a missing input raises";
        } catch (const com::Error &e) {
            EXPECT_EQ(quint32(e.status), 0x800493E0u);
            // The message ends with the name exactly as it was passed in, so the error speaks of
            // the GBK file and not of its decoy.
            EXPECT_EQ(e.description, "无法读取文件,请检查文件是否存在!源文件名：" + missing);
        }
        EXPECT_FALSE(there(folder + "out.bmp"));
    }
}

TEST_F(ByteNames, ATemporaryFolderWhoseNameIsNotUtf8)
{
    makeDrawings();
    const QByteArray temporary = folder + "tmp-" + kGbkTest;
    const QByteArray decoyTemporary = folder + "tmp-" + decoyOf(kGbkTest);
    ASSERT_EQ(::mkdir(temporary.constData(), 0700), 0);
    // A plain file under the decoy spelling cannot serve as a temporary folder, so a lossy
    // conversion of TMPDIR would find no folder there.
    writeBytes(decoyTemporary, "not a folder");
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary);
    const bool made = control.GetThumbNail(named(kGbkTest + ".dwg"), named("out.jpg"), 80, 80, PicOutFormat::JPG);
    // TMPDIR belongs to the whole process, so it is put back straight after the call, before the
    // results are checked and before later tests can read it.
    qputenv("TMPDIR", saved);
    EXPECT_TRUE(made);
    EXPECT_EQ(contentOf(folder + "out.jpg").left(3), "\xFF\xD8\xFF");
    // rmdir succeeds only on an empty folder, so a result of 0 also proves that no temporary file
    // was left behind.
    EXPECT_EQ(::rmdir(temporary.constData()), 0) << "the temporary folder holds nothing of ours";
}

} // namespace
