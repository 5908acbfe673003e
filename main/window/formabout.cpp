// SPDX-License-Identifier: MIT
#include "main/window/formabout.h"

#include "main/window/formsplash.h"
#include "main/window/layout.h"
#include "main/window/picture.h"
#include "platform/controls/smartui.h"
#include "platform/ui/desktop.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>

namespace sketra {

namespace {

// clang-format off
constexpr controls::ToolSpec LinkTools[] = {
    {"SmartUI1Link", controls::ToolKind::Button, MakerWebAddress},
};
// clang-format on

// Where the link key sits, in twips: its left, top, width and height.
constexpr int LinkLeft = 5100, LinkTop = 4650, LinkWidth = 2055, LinkHeight = 230;

} // namespace

FormAbout::FormAbout(ui::Desktop &desktop, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_desktop(desktop)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("关于 Sketra"));
    const double dpi = logicalDpiX();
    setFixedSize(layout::toPixels(layout::SplashWidth, dpi), layout::toPixels(layout::SplashHeight, dpi));

    m_link = new controls::SmartUI(controls::SmartUI::Style::ToolBar, LinkTools, this);
    auto *bar = qobject_cast<QToolBar *>(m_link->widget());
    bar->setObjectName(QStringLiteral("SmartUI1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The key is a link on the picture: no button face behind it, also not
    // under the pointer, where the style's light face would hide the white
    // caption; the caption turns to a warm light colour instead.
    bar->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"
                                      "QToolButton { color: white; text-decoration: underline;"
                                      " background: transparent; border: none; padding: 1px; }"
                                      "QToolButton:hover { color: #ffe27a; }"
                                      "QToolButton:pressed { color: #ffc94a; }"));
    m_link->tool(QStringLiteral("SmartUI1Link"))->action()->setToolTip(QStringLiteral("点击链接到Torvane软件网站"));
    // The key keeps its designed corner; it grows leftwards and upwards when
    // its caption needs more room than the design gave it.
    const int w = std::max(layout::toPixels(LinkWidth, dpi), bar->sizeHint().width());
    const int h = std::max(layout::toPixels(LinkHeight, dpi), bar->sizeHint().height());
    const int right = layout::toPixels(LinkLeft + LinkWidth, dpi);
    const int bottom = layout::toPixels(LinkTop + LinkHeight, dpi);
    bar->setGeometry(std::min(right, width() - 4) - w, std::min(bottom, height() - 4) - h, w, h);
    connect(m_link, &controls::SmartUI::toolClick, this,
            [this] { m_desktop.openUrl(QString::fromLatin1(MakerWebAddress)); });

    placeRaisedCentre(*this);
}

void FormAbout::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintProgramPicture(p, rect(), QStringLiteral("版本 %1").arg(QCoreApplication::applicationVersion()));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FormAbout::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    accept();
}

} // namespace sketra
