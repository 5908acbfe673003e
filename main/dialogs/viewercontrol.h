// SPDX-License-Identifier: MIT
#pragma once
// The drawing viewer control ("DDVueLib.DDVue") as the program calls it:
// by dispatch identifier, with the arguments the viewer window and the
// conversion dialog pass. Each operation answers whether it succeeded; a
// failed one leaves the control's own words (its automation error's
// description) in lastError(), for the caller to show or to ignore.
//
// The control's window (for a host that shows it) and its two events
// (pointer moved, button pressed) are reached here as well, so no other
// code of the program deals with the control's interfaces.

#include "platform/com/dispatch.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace sketra {

// What the control's events deliver, in the control's pixels.
struct ViewerEvents {
    std::function<void(int x, int y)> pointerMoved;
    std::function<void(int x, int y, int button)> buttonPressed;  // button 2: the right one
};

class ViewerControl {
public:
    // Interaction modes of operation 42.
    enum class Mode : qint16 { Pan = 1, ZoomExtents = 2, PreviousView = 3, ZoomWindow = 4 };

    ViewerControl() = default;
    explicit ViewerControl(com::ComPtr<com::IDispatch> control);
    ~ViewerControl();
    ViewerControl(ViewerControl &&other) noexcept;
    ViewerControl &operator=(ViewerControl &&other) noexcept;
    ViewerControl(const ViewerControl &) = delete;
    ViewerControl &operator=(const ViewerControl &) = delete;

    // A new control by its ProgID; throws com::Error when it is not
    // registered or cannot be made.
    static ViewerControl create();

    bool isNull() const { return !m_control; }
    com::IDispatch *dispatch() const { return m_control.get(); }
    // The control's window; null for a control without one.
    QWidget *widget() const;

    // Delivers the control's events until the object goes or unadvise();
    // false when the control raises none.
    bool advise(ViewerEvents events);
    void unadvise();

    // 1: returns once the drawing is shown or has failed; the event loop
    // runs meanwhile (the control converts and reads in other processes).
    bool load(const QString &path);
    bool clear();                                       // 2
    bool zoomIn();                                      // 8, by 1.5
    bool zoomOut();                                     // 9, by 0.67
    bool saveAsDwg(const QString &path, qint32 code);   // 21: 16 R2004, 13 R2000, 12 R14
    bool saveAsDxf(const QString &path);                // 22
    bool saveAsBmp(const QString &path);                // 36
    bool saveAsDwf(const QString &path);                // 39
    bool setMode(Mode mode);                            // 42
    bool print();                                       // 49: with the printer dialog, the whole drawing, fitted
    bool cancelLoad();                                  // 60: ends a load under way
    // 61: entities of the file shown that the control could not draw; 0
    // when it cannot tell.
    qint64 entitiesLeftOut();
    // 37: a point of the control's window as drawing coordinates; nothing
    // when the control shows no drawing.
    std::optional<QPointF> toDrawing(double x, double y);

    // The failed operation's description ("" after a success).
    const QString &lastError() const { return m_lastError; }

private:
    bool call(com::DispId id, std::vector<com::Variant> &args, com::Variant *result = nullptr,
              quint16 kind = com::Method);
    bool call(com::DispId id, std::vector<com::Variant> &&args) { return call(id, args); }

    com::ComPtr<com::IDispatch> m_control;
    com::ComPtr<com::IDispatch> m_sink;
    quint32 m_cookie = 0;
    QString m_lastError;
};

// A new control, or why there is none.
struct NewViewerControl {
    ViewerControl control;  // null when none was made
    QString error;          // then the reason, for the user
};

// The control from `make` (none given: ViewerControl::create()): a
// com::Error becomes its description, a maker that gives no control
// "无法创建看图控件".
NewViewerControl makeViewerControl(const std::function<ViewerControl()> &make);

} // namespace sketra
