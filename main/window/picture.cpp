// SPDX-License-Identifier: MIT
#include "main/window/picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace sketra {

// Paints the splash and about picture in layers, back to front: gradient, thin sheet lines, then
// four lines of text. The positions are fixed pixel offsets from the inset sheet, so a larger area
// adds empty space and does not scale the text. Painter state carries from step to step, and the
// save and restore around it hand the painter back as it came.
void paintProgramPicture(QPainter &painter, const QRect &area, const QString &footer)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(0x1f, 0x3b, 0x5c));
    sky.setColorAt(1, QColor(0x3d, 0x6f, 0x9e));
    painter.fillRect(area, sky);

    // A few drawing-sheet lines: a title block in the lower right.
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
    const QRect sheet = area.adjusted(24, 24, -24, -24);
    painter.drawRect(sheet);
    // The block is 60 high, so the lines at 20 and 40 cut it into three equal rows.
    const QRect block(sheet.right() - 200, sheet.bottom() - 60, 200, 60);
    painter.drawRect(block);
    painter.drawLine(block.left(), block.top() + 20, block.right(), block.top() + 20);
    painter.drawLine(block.left(), block.top() + 40, block.right(), block.top() + 40);
    painter.drawLine(block.left() + 70, block.top(), block.left() + 70, block.bottom());

    QFont title = painter.font();
    title.setPointSizeF(36);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(sheet.left() + 24, sheet.top() + 40, sheet.width() - 48, 70), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Sketra"));

    QFont line = painter.font();
    line.setPointSizeF(14);
    line.setBold(false);
    painter.setFont(line);
    painter.setPen(QColor(0xdd, 0xe8, 0xf3));
    painter.drawText(QRect(sheet.left() + 26, sheet.top() + 112, sheet.width() - 52, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("工程图纸浏览与图档管理"));

    // Copied from the tagline's font, so it is already not bold; the pale pen also stays in use
    // for both bottom lines.
    QFont small = painter.font();
    small.setPointSizeF(9);
    painter.setFont(small);
    // The width keeps the text clear of the title block: on a sheet 500 wide it covers offsets 26
    // to 266, and the block starts at 299.
    painter.drawText(QRect(sheet.left() + 26, sheet.bottom() - 56, sheet.width() - 260, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     footer);
    painter.drawText(QRect(sheet.left() + 26, sheet.bottom() - 32, sheet.width() - 260, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("© Torvane软件"));
    painter.restore();
}

} // namespace sketra
