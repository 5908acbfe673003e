// SPDX-License-Identifier: MIT
#pragma once
// The control's face: paints the document through its viewport and turns
// the mouse into pans, zoom windows and the two events a host listens to.
//
// Every change of view (zoom, pan, window, extents) first puts the view it
// leaves on a stack; "previous view" takes it back exactly.

#include "scenepainter.h"
#include "viewpicture.h"
#include "viewport.h"

#include <QWidget>

#include <vector>

class QRubberBand;

namespace ddvue {

class Document;

enum class Mode : qint16 { None = 0, Pan = 1, ZoomWindow = 4 };

class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(QWidget *parent = nullptr);

    // Shows `document` at its extents and forgets earlier views; nullptr
    // shows nothing.
    void setDocument(const Document *document);
    const Viewport &viewport() const { return m_view; }

    void zoomBy(double factor);
    void zoomExtents();
    void zoomToWindow(const QRectF &pixels);
    void panBy(QPointF pixels);
    // Back to the view before the last change; false when there is none.
    bool previous();
    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }

    // The view as it looks now, at the view's size.
    QImage render();
    // Paints the document through `view` (used for printing as well).
    void paintDocument(QPainter &painter, const Viewport &view);

    static constexpr std::size_t historyDepth = 100;

signals:
    void pointerMoved(int x, int y);
    void buttonPressed(int x, int y, int button, int shift);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void remember();
    void changed();

    const Document *m_document = nullptr;
    Viewport m_view;
    std::vector<Viewport> m_history;
    bool m_atExtents = true; // untouched since load: a resize fits again
    Mode m_mode = Mode::None;
    ScenePainter m_painter;
    ViewPicture m_picture; // what the window shows, kept for the next pan
    QRubberBand *m_band = nullptr;
    QPoint m_pressAt;
    QPoint m_lastAt;
    Viewport m_beforeDrag;
    bool m_dragging = false;
};

} // namespace ddvue
