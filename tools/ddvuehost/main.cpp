// SPDX-License-Identifier: MIT
// ddvuehost — a bare window around the drawing viewer control, for trying
// the control by hand:
//
//   ddvuehost DRAWING
//
// The control is created by its ProgID (so libddvue.so must be registered),
// placed by the widget it hands out, and its pointer events are shown in
// the status bar as drawing coordinates. The drawing loads once the window
// runs; Esc cancels the load. The status bar says why a load failed, or how
// many entities the control could not draw. Keys: + and - zoom, E extents,
// P pan mode, W window mode, Backspace previous view.

#include "ddvue/control/iddvue.h"
#include "platform/com/activation.h"
#include "platform/com/connection.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>

namespace {

// Calls an operation by dispatch identifier, as the program does; failures
// are shown in the status bar.
QString call(com::IDispatch *control, com::DispId id, std::vector<com::Variant> args)
{
    com::Variant result;
    com::ExcepInfo excep;
    if (com::failed(control->Invoke(id, com::Method, args, &result, &excep)))
        return excep.description;
    return {};
}

// The host's side of the events: answered by dispatch identifier alone.
class EventSink : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::IID_IDispatch;
    static const com::InterfaceInfo &typeInfo()
    {
        static const com::InterfaceInfo info{"EventSink", com::IID_IDispatch, {}, {}, true};
        return info;
    }

protected:
    ~EventSink() = default;
};

class Sink final : public com::Dispatch<EventSink> {
public:
    Sink(com::IDispatch *control, QLabel *label) : m_control(control), m_label(label) {}
    com::HRESULT Invoke(com::DispId id, quint16, std::vector<com::Variant> &args, com::Variant *,
                        com::ExcepInfo *) override
    {
        if (id != ddvue::_DDDVueEvents::mouseMove || args.size() < 2)
            return com::S_OK;
        std::vector<com::Variant> at{args[0].toDouble(), args[1].toDouble(), 0.0, 0.0};
        com::Variant written;
        com::ExcepInfo excep;
        m_control->Invoke(ddvue::dispid::ClientToDrawing, com::Method, at, &written, &excep);
        m_label->setText(written.toBool() ? QStringLiteral(" DWG:  %1, %2").arg(at[2].toDouble(), 0, 'f', 5).arg(
                                                at[3].toDouble(), 0, 'f', 5)
                                          : QString());
        return com::S_OK;
    }

private:
    com::IDispatch *m_control;
    QLabel *m_label;
};

class Window final : public QMainWindow {
public:
    explicit Window(com::IDispatch *control) : m_control(control) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        QString failure;
        switch (event->key()) {
        case Qt::Key_Plus: case Qt::Key_Equal: failure = call(m_control, ddvue::dispid::ZoomIn, {1.5}); break;
        case Qt::Key_Minus: failure = call(m_control, ddvue::dispid::ZoomOut, {0.67}); break;
        case Qt::Key_E: failure = call(m_control, ddvue::dispid::SetMode, {qint16(2)}); break;
        case Qt::Key_P: failure = call(m_control, ddvue::dispid::SetMode, {qint16(1)}); break;
        case Qt::Key_W: failure = call(m_control, ddvue::dispid::SetMode, {qint16(4)}); break;
        case Qt::Key_Backspace: failure = call(m_control, ddvue::dispid::SetMode, {qint16(3)}); break;
        default: QMainWindow::keyPressEvent(event); return;
        }
        if (!failure.isEmpty())
            statusBar()->showMessage(failure);
    }

private:
    com::IDispatch *m_control;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: ddvuehost DRAWING\n");
        return 2;
    }
    try {
        com::ComPtr<com::IDispatch> control = com::createObject(QLatin1String(ddvue::DDVueProgId));
        auto face = control.as<com::IWidgetControl>();
        auto events = control.as<com::IConnectionPoint>();
        if (!face || !events)
            throw com::Error::fromStatus(com::E_NOINTERFACE, QLatin1String(ddvue::DDVueProgId));
        Window window(control.get());
        auto *position = new QLabel;
        window.statusBar()->addWidget(position, 1);
        window.setCentralWidget(face->widget());
        auto sink = com::make<Sink>(control.get(), position);
        quint32 cookie = 0;
        events->Advise(sink.get(), &cookie);
        window.resize(1000, 700);
        window.setWindowTitle(app.arguments()[1] + QStringLiteral(" - Sketra"));
        window.show();
        face->widget()->setFocus();
        QTimer::singleShot(0, &window, [&] {
            const QString failure = call(control.get(), ddvue::dispid::LoadFile, {app.arguments()[1]});
            std::vector<com::Variant> none;
            com::Variant leftOut;
            com::ExcepInfo excep;
            control->Invoke(ddvue::dispid::EntitiesLeftOut, com::PropertyGet, none, &leftOut, &excep);
            if (!failure.isEmpty())
                window.statusBar()->showMessage(failure);
            else if (leftOut.toI4() > 0)
                window.statusBar()->showMessage(QStringLiteral("有 %1 个图元无法显示").arg(leftOut.toI4()));
        });
        const int code = app.exec();
        events->Unadvise(cookie);
        // The control belongs to its reference count, not to the window.
        face->widget()->setParent(nullptr);
        return code;
    } catch (const com::Error &e) {
        std::fprintf(stderr, "error 0x%08X %s: %s\n", quint32(e.status), e.source.toUtf8().constData(),
                     e.description.toUtf8().constData());
        return 1;
    }
}
