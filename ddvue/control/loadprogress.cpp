// SPDX-License-Identifier: MIT
#include "loadprogress.h"

#include "platform/filenames/ownfiles.h"
#include "platform/filenames/shownname.h"

#include <QPainter>
#include <QPainterPath>

namespace ddvue {

namespace {

// A load that ends sooner shows nothing: the box would only flicker.
constexpr int showAfterMs = 200;
// Twice a second, so the whole seconds that text() shows are repainted at most about half a second
// late.
constexpr int tickMs = 500;

const char *stageText(LoadStage stage)
{
    switch (stage) {
    case LoadStage::Converting:
        return "正在转换 DWG 图";
    case LoadStage::ConvertingAgain:
        return "正在用另一个转换程序转换 DWG 图";
    case LoadStage::Reading:
        return "正在读取图形";
    }
    // Reached only by a value outside the enum; the empty text makes text() leave out the stage
    // line.
    return "";
}

} // namespace

LoadProgress::LoadProgress(QWidget *parent) : QWidget(parent)
{
    // The widget covers its whole parent, so without this the view beneath would get no mouse
    // input during a load.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_tick.setInterval(tickMs);
    QObject::connect(&m_tick, &QTimer::timeout, this, [this] { refresh(); });
}

void LoadProgress::begin(const QString &path)
{
    m_name = filenames::shownText(filenames::fileNameOf(path));
    m_stage.clear();
    m_clock.start();
    m_active = true;
    m_tick.start();
    // Shows the box on time instead of at the first tick. end() does not cancel this shot: a late
    // one finds m_active false, or a newer load's clock still too young, and shows nothing.
    QTimer::singleShot(showAfterMs, this, [this] { refresh(); });
}

void LoadProgress::setStage(LoadStage stage)
{
    m_stage = QString::fromUtf8(stageText(stage));
    refresh();
}

void LoadProgress::end()
{
    m_active = false;
    m_tick.stop();
    hide();
}

QString LoadProgress::text() const
{
    if (!m_active)
        return {};
    QString text = QStringLiteral("正在打开图纸…\n") + m_name;
    if (!m_stage.isEmpty())
        text += u'\n' + m_stage;
    // arg() runs on this literal alone, so a "%1" in the file's name stays as it is. The division
    // drops the fraction: 1999 ms reads as 1.
    text += QStringLiteral("（已用 %1 秒）\n按 Esc 键取消").arg(m_clock.elapsed() / 1000);
    return text;
}

void LoadProgress::refresh()
{
    if (!m_active)
        return;
    // A stage set after 50 ms therefore leaves the box hidden.
    if (isHidden() && m_clock.elapsed() >= showAfterMs)
        appear();
    update();
}

void LoadProgress::appear()
{
    if (QWidget *over = parentWidget())
        setGeometry(over->rect());
    raise();
    show();
}

void LoadProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString shown = text();
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    painter.setFont(font);
    // Measured with the font and flags used for drawing below, so the frame fits the wrapped text.
    const QRect textBox = painter.boundingRect(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, shown);
    const QRectF frame = QRectF(textBox).adjusted(-24, -16, 24, 16);
    QPainterPath box;
    box.addRoundedRect(frame, 8, 8);
    painter.fillPath(box, QColor(250, 250, 250, 235));
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.drawPath(box);
    painter.setPen(Qt::black);
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextWordWrap, shown);
}

} // namespace ddvue
