// SPDX-License-Identifier: MIT
// The pipeline's DWG reader over drawings made byte by byte.

#include "thumbnail/readers/dwg/dwg.h"

#include "dwgfixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;
using thumbnail::dwg::readThumbnail;
namespace fx = sketra::test::dwg;

// A file's first 64 KiB are read when it is opened; a picture there is
// read from those bytes, one reaching past them or lying beyond from the
// file, and all three are the same picture (its rows as the result says
// they lie), still there when the file is closed.
TEST(DwgReader, APictureIsReadWhereverItLiesInTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage picture = fx::drawingPreview();
    const qsizetype head = FileSource::headBytes;
    for (const qsizetype filler : {qsizetype(100), head - 5000, head + 3000}) {
        SCOPED_TRACE(filler);
        fx::Drawing d;
        d.entries = {{1, QByteArray(filler, '\x11')}, {2, fx::packedDib(picture)}};
        const QString path = dir.filePath(QStringLiteral("d%1.dwg").arg(filler));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fx::build(d));
        file.close();
        const ReadResult result = readThumbnail(ReadRequest{Probe::of(path), 80, 80});
        ASSERT_TRUE(result.rendered);
        const QImage upright = result.bottomUp ? result.image.mirrored() : result.image;
        EXPECT_EQ(upright.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(DwgReader, AFileThatIsNotOpenedIsNotRendered)
{
    const Probe nothing = Probe::of(QStringLiteral("/no/such/drawing.dwg"));
    EXPECT_FALSE(readThumbnail(ReadRequest{nothing, 80, 80}).rendered);
}

} // namespace
