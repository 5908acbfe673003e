// SPDX-License-Identifier: MIT
#include "barstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace ui {

namespace {

// Two chevrons pointing along the bar (right, or down for a vertical bar),
// in the palette's text colour, at side × side pixels.
QPixmap arrows(int side, bool down, const QColor &colour)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the icon: 1 pixel wide at side 8, 2 at 16, 4 at 32.
    QPen pen(colour, side / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    if (down) {
        // Turning by 90 degrees about the corner alone would swing the drawing out of the pixmap;
        // the shift brings it back. A point (x, y) lands at (side - y, x), so at side 16 the tip
        // (11.2, 8) moves to (8, 11.2).
        painter.translate(side, 0);
        painter.rotate(90);
    }
    const qreal s = side;
    for (const qreal x : {s * 0.25, s * 0.5}) {
        QPainterPath chevron;
        chevron.moveTo(x, s * 0.3);
        chevron.lineTo(x + s * 0.2, s * 0.5);
        chevron.lineTo(x, s * 0.7);
        painter.drawPath(chevron);
    }
    return pixmap;
}

} // namespace

QIcon BarStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The colour is baked into the pixmaps, so an icon fetched earlier does not follow a later
    // palette change.
    const QColor colour = (widget ? widget->palette() : QApplication::palette()).color(QPalette::WindowText);
    const bool down = standardIcon == SP_ToolBarVerticalExtensionButton;
    QIcon icon;
    for (const int side : {8, 16, 32})
        icon.addPixmap(arrows(side, down, colour));
    return icon;
}

} // namespace ui
