// SPDX-License-Identifier: MIT
// The spatial index against the plain reference: every box that meets the
// area, found by looking at all of them.

#include "ddvue/document/spatialindex.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using ddvue::SpatialIndex;

std::vector<quint32> everyMeeting(const std::vector<QRectF> &boxes, const QRectF &area)
{
    std::vector<quint32> found;
    for (quint32 i = 0; i < boxes.size(); ++i)
        if (ddvue::meets(boxes[i], area))
            found.push_back(i);
    return found;
}

TEST(SpatialIndex, FindsWhatLookingAtEveryBoxFinds)
{
    for (const int count : {0, 1, 15, 16, 17, 300, 5000}) {
        SCOPED_TRACE(count);
        QRandomGenerator random(quint32(count) + 7);
        std::vector<QRectF> boxes;
        for (int i = 0; i < count; ++i) {
            const QPointF at(random.bounded(1000.0), random.bounded(1000.0));
            // Some boxes are points or flat, as points and level lines are.
            const double w = i % 5 == 0 ? 0 : random.bounded(40.0);
            const double h = i % 7 == 0 ? 0 : random.bounded(40.0);
            boxes.emplace_back(at, QSizeF(w, h));
        }
        SpatialIndex index;
        index.build(boxes);
        std::vector<quint32> found;
        for (int q = 0; q < 50; ++q) {
            const QRectF area(QPointF(random.bounded(1100.0) - 50, random.bounded(1100.0) - 50),
                              QSizeF(random.bounded(300.0), random.bounded(300.0)));
            index.query(area, found);
            ASSERT_EQ(found, everyMeeting(boxes, area));
        }
        index.query(QRectF(-1e9, -1e9, 2e9, 2e9), found);
        EXPECT_EQ(found.size(), std::size_t(count)); // and in the drawing's order
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    }
}

TEST(SpatialIndex, APointBoxMeetsTheAreaThatCoversIt)
{
    SpatialIndex index;
    index.build({QRectF(QPointF(5, 5), QPointF(5, 5))});
    std::vector<quint32> found;
    index.query(QRectF(0, 0, 10, 10), found);
    EXPECT_EQ(found, std::vector<quint32>{0});
    index.query(QRectF(6, 6, 10, 10), found);
    EXPECT_TRUE(found.empty());
}

} // namespace
