// SPDX-License-Identifier: MIT
// A text that reads as a label and wraps: at any width it asks for the
// height of every line it takes there, so nothing of a long folder path is
// cut.

#include "platform/controls/infotext.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace controls {
namespace {

// The lines the editor itself lays the text out in.
int laidOutLines(const InfoText &box)
{
    return int(box.document()->documentLayout()->documentSize().height());
}

TEST(InfoText, AtEveryWidthItAsksForTheLinesItTakes)
{
    const QString paths[] = {
        QStringLiteral("/home/designer/工程图纸/建筑设计研究院/二〇二六年度项目/结构专业施工图纸/第三标段基础详图/"),
        QStringLiteral("/srv/drawings/a-very-long-folder-name-without-any-place-to-break-it-at-all/plans/"),
        QStringLiteral("/tmp/"),
    };
    for (const QString &path : paths) {
        InfoText box;
        box.setText(path);
        box.show();
        for (int width = 60; width <= 420; width += 9) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(path).arg(width).toStdString());
            box.resize(width, box.heightForWidth(width));
            QApplication::processEvents();
            const int lines = laidOutLines(box);
            EXPECT_EQ(box.lineCount(), lines);
            EXPECT_GE(box.viewport()->height(), lines * box.fontMetrics().lineSpacing());
        }
    }
}

TEST(InfoText, ReadsAsALabelAndKeepsItsText)
{
    InfoText box;
    box.setText(QStringLiteral("/tmp/图纸/"));
    EXPECT_EQ(box.text(), QStringLiteral("/tmp/图纸/"));
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_EQ(box.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(box.palette().color(QPalette::Base), box.palette().color(QPalette::Button));
    EXPECT_TRUE(box.textInteractionFlags() & Qt::TextSelectableByMouse);
}

} // namespace
} // namespace controls
