// SPDX-License-Identifier: MIT
// The kept picture of the view: after pans it shows what painting the
// whole view afresh shows.

#include "ddvue/dxf/dxfreader.h"
#include "ddvue/view/viewpicture.h"

#include "dxfmaker.h"
#include "testenv.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

TEST(ViewPicture, APanShowsWhatAFreshPaintShows)
{
    sketra::test::TestDir dir;
    const QString path = dir.write("d.dxf", sketra::test::dxf::manyEntities(3000, 1000));
    const ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(path));
    ASSERT_TRUE(read.drawing);
    ddvue::ScenePainter scene, fresh;
    ddvue::ViewPicture picture;
    ddvue::Viewport view(QSize(400, 300), {}, 1);
    view.fit(read.drawing->extents());
    view.zoom(2);
    picture.paint(scene, *read.drawing, view);
    for (const QPointF step : {QPointF(40, 25), QPointF(-13, 7), QPointF(0, -60)}) {
        view.pan(step);
        const QImage kept = picture.paint(scene, *read.drawing, view);
        QImage whole(view.size(), QImage::Format_RGB32);
        QPainter painter(&whole);
        fresh.paint(painter, *read.drawing, view);
        painter.end();
        int differ = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                differ += kept.pixel(x, y) != whole.pixel(x, y);
        // Texts cut at a strip's edge may differ by a pixel here and there.
        EXPECT_LT(differ, whole.width() * whole.height() / 200) << step.x() << "," << step.y();
    }
}
