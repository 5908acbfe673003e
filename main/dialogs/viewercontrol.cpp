// SPDX-License-Identifier: MIT
#include "main/dialogs/viewercontrol.h"

#include "ddvue/control/iddvue.h"
#include "platform/com/activation.h"
#include "platform/com/connection.h"
#include "platform/com/error.h"

#include <QWidget>

#include <utility>

namespace sketra {

namespace {


// The host's side of the control's events, answered by dispatch identifier
// alone (the control's event interface is a dispinterface).
class EventSinkFace : public com::IDispatch {
public:
    // The face carries IDispatch's own identifier, not one of its own, because events arrive
    // through Invoke alone.
    static constexpr com::Guid iid = com::IID_IDispatch;
    static const com::InterfaceInfo &typeInfo()
    {
        // The static is built on the first call and then shared by every sink.
        static const com::InterfaceInfo info{"ViewerEventSink", com::IID_IDispatch, {}, {}, true};
        return info;
    }

protected:
    // Protected and not virtual: a sink cannot be deleted through a pointer to this face.
    ~EventSinkFace() = default;
};

// The object that advise() hands to the control. It owns its handlers and holds no pointer back to
// the ViewerControl, so a ViewerControl can be moved while subscribed without the sink having to
// change.
class EventSink final : public com::Dispatch<EventSinkFace> {
public:
    explicit EventSink(ViewerEvents events) : m_events(std::move(events)) {}

    com::HRESULT Invoke(com::DispId id, quint16, std::vector<com::Variant> &args, com::Variant *,
                        com::ExcepInfo *) override
    {
        // An event handler's failure stays on this side: the control goes on.
        try {
            // Each branch tests the identifier, the number of arguments and whether a handler was
            // set, in that order. An event that comes with too few arguments, or for which the
            // viewer set no function, is dropped before args is indexed or an empty std::function
            // is called.
            if (id == ddvue::_DDDVueEvents::mouseMove && args.size() >= 2 && m_events.pointerMoved)
                m_events.pointerMoved(args[0].toI4(), args[1].toI4());
            else if (id == ddvue::_DDDVueEvents::mouseDown && args.size() >= 3 && m_events.buttonPressed)
                m_events.buttonPressed(args[0].toI4(), args[1].toI4(), args[2].toI4());
        } catch (...) {
            // The handlers are the viewer window's: the pointer's readout and
            // the right-click menu. Whatever they throw must not travel back
            // into the control's code across the component boundary, and
            // neither is worth stopping the drawing for; the window reports
            // its own failures where it can.
        }
        // The answer is the same for an unknown identifier, a dropped event and a handler that
        // threw.
        return com::S_OK;
    }

private:
    ViewerEvents m_events;
};

} // namespace

ViewerControl::ViewerControl(com::ComPtr<com::IDispatch> control) : m_control(std::move(control))
{
}

ViewerControl::~ViewerControl()
{
    // Has to run while m_control is still held, since the connection point is reached through it.
    unadvise();
}

// The subscription moves along with its cookie. The source is left with a null sink, so its
// destructor's unadvise() returns at once and does not end the subscription that now belongs to
// this object.
ViewerControl::ViewerControl(ViewerControl &&other) noexcept
    : m_control(std::exchange(other.m_control, {})), m_sink(std::exchange(other.m_sink, {})),
      m_cookie(std::exchange(other.m_cookie, 0)), m_lastError(std::move(other.m_lastError))
{
}

ViewerControl &ViewerControl::operator=(ViewerControl &&other) noexcept
{
    if (this != &other) {
        // Ends this object's own subscription before m_control is replaced: the old cookie means
        // something only to the old control's connection point.
        unadvise();
        m_control = std::exchange(other.m_control, {});
        m_sink = std::exchange(other.m_sink, {});
        m_cookie = std::exchange(other.m_cookie, 0);
        m_lastError = std::move(other.m_lastError);
    }
    return *this;
}

ViewerControl ViewerControl::create()
{
    return ViewerControl(com::createObject(QLatin1String(ddvue::DDVueProgId)));
}

NewViewerControl makeViewerControl(const std::function<ViewerControl()> &make)
{
    NewViewerControl made;
    try {
        made.control = make ? make() : ViewerControl::create();
    } catch (const com::Error &e) {
        // The exception comes before the assignment to made.control, so the control is still null
        // here, as an error requires.
        made.error = e.description;
        return made;
    }
    // A maker can also return an empty ViewerControl without throwing; that case needs a text of
    // its own.
    if (made.control.isNull())
        made.error = QStringLiteral("无法创建看图控件");
    return made;
}

QWidget *ViewerControl::widget() const
{
    const auto face = m_control.as<com::IWidgetControl>();
    return face ? face->widget() : nullptr;
}

bool ViewerControl::advise(ViewerEvents events)
{
    // A second advise() replaces the first. If the new one fails, the object is left with no
    // subscription, not with the previous one.
    unadvise();
    const auto point = m_control.as<com::IConnectionPoint>();
    if (!point)
        return false;
    com::ComPtr<com::IDispatch> sink = com::make<EventSink>(std::move(events));
    quint32 cookie = 0;
    if (!com::succeeded(point->Advise(sink.get(), &cookie)))
        return false;
    // Sink and cookie are stored only once Advise has succeeded. A non-null m_sink therefore means
    // that m_cookie is valid, which unadvise() relies on; after a failure the sink goes with the
    // local pointer.
    m_sink = sink;
    m_cookie = cookie;
    return true;
}

void ViewerControl::unadvise()
{
    if (!m_sink)
        return;
    if (const auto point = m_control.as<com::IConnectionPoint>())
        point->Unadvise(m_cookie);
    // Cleared whether or not a connection point was found, so a repeated call does nothing.
    m_sink.reset();
    m_cookie = 0;
}

// The one way to the control for all operations. The arguments go by reference so that the control
// can write into them, which toDrawing() depends on. The error text is cleared first, so it
// describes the latest call only. A null `result` means that the caller has no use for the
// returned value.
bool ViewerControl::call(com::DispId id, std::vector<com::Variant> &args, com::Variant *result, quint16 kind)
{
    m_lastError.clear();
    if (!m_control) {
        m_lastError = QStringLiteral("看图控件没有加载");
        return false;
    }
    com::Variant ignored;
    com::ExcepInfo excep;
    // The control may be let go of while its operation lets events run.
    const com::ComPtr<com::IDispatch> control = m_control;
    // Events may run in here, and m_lastError is written afterwards: the local reference keeps the
    // control alive, but this object itself must outlive the call.
    const com::HRESULT status = control->Invoke(id, kind, args, result ? result : &ignored, &excep);
    if (com::succeeded(status))
        return true;
    // The control's own description comes first. Without one, the text gives the operation and the
    // status as eight hex digits: operation 42 failing with E_FAIL reads "看图控件的操作 42
    // 失败（0x80004005）".
    m_lastError = !excep.description.isEmpty()
                      ? excep.description
                      : QStringLiteral("看图控件的操作 %1 失败（0x%2）").arg(id).arg(quint32(status), 8, 16, QChar(u'0'));
    return false;
}

bool ViewerControl::load(const QString &path)
{
    return call(ddvue::dispid::LoadFile, {path});
}

bool ViewerControl::clear()
{
    return call(ddvue::dispid::ClearView, {});
}

bool ViewerControl::zoomIn()
{
    // The braces make a temporary vector, which picks the && overload of call(); anything the
    // control wrote into the arguments would be lost. 1.5 × 0.67 = 1.005, so a step in and a step
    // out nearly cancel.
    return call(ddvue::dispid::ZoomIn, {1.5});
}

bool ViewerControl::zoomOut()
{
    return call(ddvue::dispid::ZoomOut, {0.67});
}

bool ViewerControl::saveAsDwg(const QString &path, qint32 code)
{
    return call(ddvue::dispid::SaveAsDwg, {path, code});
}

bool ViewerControl::saveAsDxf(const QString &path)
{
    return call(ddvue::dispid::SaveAsDxf, {path, qint32(12), qint32(4)});
}

bool ViewerControl::saveAsBmp(const QString &path)
{
    return call(ddvue::dispid::SaveAsBmp, {path});
}

bool ViewerControl::saveAsDwf(const QString &path)
{
    return call(ddvue::dispid::SaveAsDwf, {path, qint32(3), qint32(1)});
}

bool ViewerControl::setMode(Mode mode)
{
    // Sent as a 16-bit integer, the enum's underlying type; ZoomWindow goes out as 4.
    return call(ddvue::dispid::SetMode, {qint16(mode)});
}

bool ViewerControl::print()
{
    return call(ddvue::dispid::Print, {true, false, true});
}

bool ViewerControl::cancelLoad()
{
    return call(ddvue::dispid::CancelLoad, {});
}

qint64 ViewerControl::entitiesLeftOut()
{
    std::vector<com::Variant> none;
    com::Variant count;
    // A failed read and a negative count both give 0. Only lastError() tells a failure from a
    // drawing with nothing left out.
    return call(ddvue::dispid::EntitiesLeftOut, none, &count, com::PropertyGet) ? std::max<qint64>(0, count.toI4()) : 0;
}

std::optional<QPointF> ViewerControl::toDrawing(double x, double y)
{
    // The last two values are places for the control to write the drawing's x and y. The vector
    // has a name so that the by-reference overload of call() is chosen and the results come back
    // in it.
    std::vector<com::Variant> args{x, y, 0.0, 0.0};
    com::Variant written;
    // The call can succeed and still return false, in which case lastError() is empty. The size is
    // tested again because the control had the vector to change.
    if (!call(ddvue::dispid::ClientToDrawing, args, &written) || !written.toBool() || args.size() < 4)
        return std::nullopt;
    return QPointF(args[2].toDouble(), args[3].toDouble());
}

} // namespace sketra
