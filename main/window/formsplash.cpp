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
    placeRaisedCentre(*this);
}

void FormSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintProgramPicture(p, rect(), QStringLiteral("正在启动……"));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace sketra
