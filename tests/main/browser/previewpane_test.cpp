// SPDX-License-Identifier: MIT
// The preview's fit by the longer side and its centring; the preview pane
// with the image box: pictures, drawings through the control, and failures
// that must hide the pane instead of showing the previous file.

#include "main/browser/previewpane.h"
#include "platform/controls/imagebox.h"

#include "platform/filenames/filenames.h"

#include "pagebuilds.h"
#include "rawnames.h"
#include "testenv.h"

#include <QBuffer>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sketra {
namespace {

using sketra::test::kGbkTest;
// Checks how a picture is scaled and placed in the preview pane, which file types can be
// previewed, and what the pane does when a preview fails. The fit is tested as plain arithmetic on
// sizes. The fixture then joins a real widget and image box to a fake thumbnail maker, so tests
// can tell pictures read straight from their file from drawings that go through the maker.
TEST(PreviewFit, ShrinksByTheLongerSideAndCentres)
{
    struct Case { QSize picture, pane; double zoom; QSize size; QPoint topLeft; };
    // clang-format off
    const Case cases[] = {
        // picture        pane             zoom  size             top left
        {{400, 300},      {200, 400},      0.5,  {200, 150},      {0, 125}},
        {{150, 300},      {100, 400},      1.0,  {150, 300},      {-25, 50}},   // tall, not taller than the pane
        {{100, 500},      {300, 250},      0.5,  {50, 250},       {125, 0}},
        {{300, 300},      {150, 600},      0.5,  {150, 150},      {0, 225}},    // square: the width rule
        {{300, 300},      {600, 150},      1.0,  {300, 300},      {150, -75}},
        {{80, 60},        {200, 200},      1.0,  {80, 60},        {60, 70}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        // A 400 × 300 picture in a 200 × 400 pane gets zoom 200 / 400 = 0.5 and top (400 - 150) /
        // 2 = 125. Only the picture's longer side is compared with the pane, so 150 × 300 in 100 ×
        // 400 stays at 1.0 and overhangs: left is (100 - 150) / 2 = -25. Small pictures are not
        // enlarged.
        const PreviewFit fit = fitPreview(c.picture, c.pane);
        EXPECT_DOUBLE_EQ(fit.zoom, c.zoom);
        EXPECT_EQ(fit.size, c.size);
        EXPECT_EQ(fit.topLeft, c.topLeft);
    }
}

TEST(PreviewFit, KnowsItsTypes)
{
    EXPECT_EQ(previewKindOf("/a/b.dwg"), PreviewKind::Drawing);
    EXPECT_EQ(previewKindOf("/a/b.JPEG"), PreviewKind::Picture);
    EXPECT_EQ(previewKindOf("/a/b.tif"), PreviewKind::Picture);
    EXPECT_EQ(previewKindOf("/a/b.txt"), PreviewKind::None);
    // The suffix must come from the file name, not from a dot in a folder's name.
    EXPECT_EQ(previewKindOf("/a.png/b"), PreviewKind::None);
    // Adding or removing a preview type means changing this number too.
    EXPECT_EQ(PreviewTypes.size(), 28);
}

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        pane.resize(200, 200);
        pane.hide();
    }
    test::TestDir dir;
    QWidget pane;
    // The pane is the box's parent and deletes it, so the raw pointer needs no delete.
    controls::ImageBox *box = new controls::ImageBox(&pane);
    test::FakeMaker maker;
    QString app = dir.mkdir("app");
    // Members are initialised in the order of their declaration, so this has to stay below the
    // pane, box, maker and folder it is built from.
    PreviewPane preview{pane, *box, maker, app};
};

TEST_F(Preview, APictureIsFittedAndCentred)
{
    const QString png = dir.path("wide.png");
    ASSERT_TRUE(test::filled(400, 300, Qt::red).save(png));
    preview.show(png);
    EXPECT_FALSE(pane.isHidden());
    EXPECT_DOUBLE_EQ(box->zoom(), 0.5);
    EXPECT_EQ(box->geometry(), QRect(0, 25, 200, 150));
    EXPECT_EQ(maker.calls, 0) << "pictures are read from the file itself";

    pane.resize(100, 300);
    preview.refit();
    // The zoom is now 100 / 400 = 0.25, so the picture is 100 × 75. Its top, (300 - 75) / 2 =
    // 112.5, is rounded up to 113.
    EXPECT_EQ(box->geometry(), QRect(0, 113, 100, 75));
}

TEST_F(Preview, APictureWhoseNameIsNotUtf8IsItsOwnPicture)
{
    // 测试.png in GBK, and the name Qt would make of its bytes: a green and
    // a red picture.
    const QString gbkName = filenames::toText(kGbkTest + ".png");
    const QString decoy = dir.path(QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD\uFFFD.png"));
    ASSERT_TRUE(test::filled(20, 20, Qt::red).save(decoy));
    // The PNG is encoded in memory and written through dir.write(), because saving by name would
    // leave the spelling of the file name to Qt.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(test::filled(20, 20, Qt::green).save(&buffer, "PNG"));
    const QString gbk = dir.write(gbkName, png);

    preview.show(gbk);
    EXPECT_FALSE(pane.isHidden());
    // The pictures differ in colour alone; red here would mean that the decoy was opened.
    EXPECT_EQ(box->picture().pixelColor(5, 5), QColor(Qt::green));
}

TEST_F(Preview, ADrawingIsPreviewedThroughTheControl)
{
    const QString dwg = dir.write("a.dwg", "AC1015");
    preview.show(dwg);
    EXPECT_EQ(maker.calls, 1);
    EXPECT_FALSE(pane.isHidden());
    EXPECT_EQ(box->picture().size(), QSize(200, 200));
    EXPECT_TRUE(QFileInfo::exists(app + "skpr.tmp"));
}

TEST_F(Preview, AFailedDrawingHidesThePaneInsteadOfShowingThePreviousOne)
{
    // The first preview has to succeed, because it leaves what a failure could wrongly reuse: a
    // visible pane and a filled skpr.tmp.
    preview.show(dir.write("first.dwg", "AC1015"));
    ASSERT_FALSE(pane.isHidden());
    maker.fail = true;
    preview.show(dir.write("second.dwg", "AC1015"));
    EXPECT_FALSE(maker.outputExistedAtCall) << "skpr.tmp is deleted before each call";
    EXPECT_TRUE(pane.isHidden());
    EXPECT_FALSE(QFileInfo::exists(app + "skpr.tmp")) << "the earlier drawing's preview is gone";
}

TEST_F(Preview, FilesThatCannotBePreviewed)
{
    const QString png = dir.path("ok.png");
    ASSERT_TRUE(test::filled(10, 10, Qt::red).save(png));
    const QString fifo = dir.path("pipe.png");
    // The .png suffix gets the pipe past the type check, so it is the file's kind that must stop
    // it from being opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case { const char *what; QString path; bool hidden; };
    const Case cases[] = {
        {"a missing file leaves the pane", dir.path("gone.png"), false},
        {"a text file hides it", dir.write("a.txt", "x"), true},
        {"a picture that is no picture hides it", dir.write("bad.jpg", "not a jpeg"), true},
        {"a pipe hides it without blocking", fifo, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A good picture is shown before each case, so a hidden pane is the work of that case.
        // Without this, the missing file would prove nothing about the pane being left as it was.
        preview.show(png);
        ASSERT_FALSE(pane.isHidden());
        preview.show(c.path);
        EXPECT_EQ(pane.isHidden(), c.hidden);
    }
}

} // namespace
} // namespace sketra
