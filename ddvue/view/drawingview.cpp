// SPDX-License-Identifier: MIT
#include "drawingview.h"

#include "ddvue/document/document.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace ddvue {

namespace {

// Keeps one current viewport that painting, zooming and the mouse share. A zoom or pan made
// through the methods first stores the view it leaves, then alters it, then asks for a repaint and
// ends the state in which a resize fits the drawing again. A pan drag differs: it moves the view
// step by step and enters the history once, on release. Painting prefers the drawing, then the
// preview, then a plain ground.
int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The keys add up as bits: Shift with Control gives 1 + 2 = 3.
int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

// Below this a drag is taken for a click.
constexpr int smallestDrag = 3;

} // namespace

DrawingView::DrawingView(QWidget *parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and pointerMoved would miss the
    // rest.
    setMouseTracking(true);
    // Qt no longer clears the background, so painting has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_view.setSize(size());
}

void DrawingView::setDocument(const Document *document)
{
    m_document = document;
    m_picture.clear();
    m_history.clear();
    m_view.setSize(size());
    m_view.fit(document ? document->extents() : QRectF());
    m_atExtents = true;
    update();
}

void DrawingView::remember()
{
    // The oldest view makes room, so the history never exceeds historyDepth.
    if (m_history.size() >= historyDepth)
        m_history.erase(m_history.begin());
    m_history.push_back(m_view);
}

void DrawingView::changed()
{
    m_atExtents = false;
    update();
}

void DrawingView::zoomBy(double factor)
{
    remember();
    m_view.zoom(factor);
    changed();
}

void DrawingView::zoomExtents()
{
    remember();
    m_view.fit(m_document ? m_document->extents() : QRectF());
    m_atExtents = true;
    update();
}

void DrawingView::zoomToWindow(const QRectF &pixels)
{
    remember();
    m_view.zoomToWindow(pixels);
    changed();
}

void DrawingView::panBy(QPointF pixels)
{
    remember();
    m_view.pan(pixels);
    changed();
}

bool DrawingView::previous()
{
    if (m_history.empty())
        return false;
    // The view being left is not stored, so repeated calls walk further back.
    m_view = m_history.back();
    m_history.pop_back();
    // The view may have been resized since.
    m_view.setSize(size());
    changed();
    return true;
}

void DrawingView::paintDocument(QPainter &painter, const Viewport &view)
{
    if (m_document && m_document->hasDrawing())
        m_painter.paint(painter, m_document->drawing(), view);
    else if (m_document && m_document->hasPreview())
        ScenePainter::paint(painter, m_document->preview(), view);
    else
        painter.fillRect(QRect(QPoint(0, 0), view.size()), QColor(ScenePainter::groundColour));
}

QImage DrawingView::render()
{
    QImage image(m_view.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    paintDocument(painter, m_view);
    return image;
}

void DrawingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only a drawing goes through the kept picture; render() paints afresh and leaves that picture
    // alone.
    if (m_document && m_document->hasDrawing())
        painter.drawImage(QPoint(0, 0), m_picture.paint(m_painter, m_document->drawing(), m_view));
    else
        paintDocument(painter, m_view);
}

void DrawingView::resizeEvent(QResizeEvent *)
{
    m_view.setSize(size());
    // A view the user has changed is not fitted again.
    if (m_atExtents)
        m_view.fit(m_document ? m_document->extents() : QRectF());
}

void DrawingView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Sent before the checks below, so the host hears of presses that start no drag.
    emit buttonPressed(at.x(), at.y(), buttonCode(event->button()), shiftCode(event->modifiers()));
    if (event->button() != Qt::LeftButton || !m_document || m_document->isEmpty() || m_mode == Mode::None)
        return;
    m_dragging = true;
    m_pressAt = m_lastAt = at;
    // Release needs this view, either to store it or to go back to it.
    m_beforeDrag = m_view;
    if (m_mode == Mode::ZoomWindow) {
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, this);
        m_band->setGeometry(QRect(at, QSize()));
        m_band->show();
    }
}

void DrawingView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit pointerMoved(at.x(), at.y());
    if (!m_dragging)
        return;
    if (m_mode == Mode::Pan) {
        // Moves by the step since the last event, not by the distance from the press, since
        // earlier steps are already in the view.
        m_view.pan(at - m_lastAt);
        m_lastAt = at;
        update();
    } else if (m_band) {
        m_band->setGeometry(QRect(m_pressAt, at).normalized());
    }
}

void DrawingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    const QPoint at = event->position().toPoint();
    // Sideways and vertical distance are added: 1 and 1 make 2, a click; 2 and 1 make 3, a drag.
    const bool moved = (at - m_pressAt).manhattanLength() >= smallestDrag;
    if (m_mode == Mode::Pan) {
        if (moved) {
            // The drag already moved the view; remember where it started.
            const Viewport now = m_view;
            m_view = m_beforeDrag;
            remember();
            m_view = now;
            changed();
        } else {
            // Takes back the pixel or two a click may have panned, leaving no history entry.
            m_view = m_beforeDrag;
            update();
        }
    } else if (m_mode == Mode::ZoomWindow) {
        if (m_band)
            m_band->hide();
        // A drag up or to the left would otherwise give a negative width or height.
        if (moved)
            zoomToWindow(QRectF(QPointF(m_pressAt), QPointF(at)).normalized());
    }
}

void DrawingView::wheelEvent(QWheelEvent *event)
{
    if (!m_document || m_document->isEmpty() || event->angleDelta().y() == 0)
        return;
    // Zooms about the pointer: the drawing point under it stays put.
    const QPointF at = event->position();
    // Has to be taken before the zoom, while the old view still maps the pointer.
    const QPointF fixed = m_view.toDrawing(at);
    remember();
    // The factors are inverses (1.25 * 0.8 = 1), so a step in and a step out restore the scale.
    m_view.zoom(event->angleDelta().y() > 0 ? 1.25 : 0.8);
    // If the point lands at x = 120 with the pointer at 100, this pans by -20.
    m_view.pan(at - m_view.toPixel(fixed));
    changed();
    event->accept();
}

} // namespace ddvue
