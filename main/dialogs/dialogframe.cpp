// SPDX-License-Identifier: MIT
#include "main/dialogs/dialogframe.h"

#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace sketra {

namespace {

// Gives small dialogs a common size, screen position, picture and text box font; each function
// works alone and keeps no state.
constexpr int PictureSide = 32;
constexpr double BoxPointSize = 10.5;

} // namespace

void placeDialog(QDialog &dialog, QSize design)
{
    // The hint reflects the contents present now, so call this once the dialog's widgets and
    // layout exist.
    const QSize hint = dialog.sizeHint();
    dialog.setFixedSize(std::max(design.width(), hint.width()), std::max(design.height(), hint.height()));
    const QScreen *screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    // On a 1920 by 1080 screen at the origin, a 400 by 300 dialog lands at x 760, y 354 (780 /
    // 2.2, truncated).
    dialog.move(s.x() + (s.width() - dialog.width()) / 2, s.y() + int((s.height() - dialog.height()) / 2.2));
}

QLabel *dialogPicture(QWidget *parent, const char *themeIcon, QStyle::StandardPixmap fallback)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Picture"));
    QIcon icon = QIcon::fromTheme(QLatin1String(themeIcon));
    if (icon.isNull())
        icon = label->style()->standardIcon(fallback);
    // The icon may deliver a smaller pixmap; the fixed label size keeps the space the same.
    label->setPixmap(icon.pixmap(PictureSide, PictureSide));
    label->setFixedSize(PictureSide, PictureSide);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

QFont designedBoxFont(const QFont &windowFont)
{
    QFont font = windowFont;
    font.setPointSizeF(BoxPointSize);
    return font;
}

} // namespace sketra
