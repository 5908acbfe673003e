// SPDX-License-Identifier: MIT
#include "main/window/formsplash.h"

#include "main/app/appstate.h"
#include "main/window/layout.h"
#include "main/window/picture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace sketra {

void placeRaisedCentre(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    // The screen's own origin is added so the window lands on that screen when several are joined.
    // A 500 by 351 window on a 1920 by 1080 screen goes to 710, 331.
    window.move(s.left() + layout::centredLeft(s.width(), window.width()),
                s.top() + layout::raisedTop(s.height(), window.height()));
}

FormSplash::FormSplash(AppState &state, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormSplash"));
    setWindowTitle(QStringLiteral("Sketra"));
    state.StartingUp = true;
    const double dpi = logicalDpiX();
    setFixedSize(layout::toPixels(layout::SplashWidth, dpi), layout::toPixels(layout::SplashHeight, dpi));
    setCursor(Qt::WaitCursor);
    // The position is worked out from the window's size, so this must follow setFixedSize.
    placeRaisedCentre(*this);
}

void FormSplash::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // A changed pixel ratio, as on a move to another screen, also discards the kept picture.
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
        // Sized in device pixels: 500 by 351 at ratio 2 gives 1000 by 702, while painting keeps
        // logical coordinates.
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        QPainter p(&m_picture);
        paintProgramPicture(p, rect(), QStringLiteral("正在启动……"));
        p.setPen(QPen(Qt::black, 1));
        // A one-pixel outline extends one past the rectangle's right and bottom, so both shrink by
        // one to stay visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QPainter(this).drawPixmap(0, 0, m_picture);
}

} // namespace sketra
