// SPDX-License-Identifier: MIT
#include "recordingviewer.h"

#include "platform/filenames/filenames.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace sketra::test {

namespace {

// Plays the drawing control for a host by answering dispatch calls from fields a test sets. Invoke
// records a call, holds a load if asked, then either reports an error or carries out the few
// operations that have an effect. A held load sits in a nested event loop, so the call that ends
// it arrives while the first Invoke is still on the stack. Events go the other way, through the
// sinks the host has advised.
constexpr com::DispId MouseMove = 1;
constexpr com::DispId MouseDown = 2;
constexpr com::DispId LoadFile = 1;
constexpr com::DispId ClientToDrawing = 37;
constexpr com::DispId CancelLoad = 60;
constexpr com::DispId EntitiesLeftOut = 61;
constexpr com::DispId Saves[] = {21, 22, 36, 39};

} // namespace

const com::InterfaceInfo &RecordingViewerFace::typeInfo()
{
    static const com::InterfaceInfo info{"RecordingViewer", com::IID_IDispatch, {}, {}, true};
    return info;
}

RecordingViewer::~RecordingViewer()
{
    m_sinks.clear();
    // The pointer is a QPointer, so it is null if a parent has already destroyed the widget, and
    // the delete then does nothing.
    delete m_widget.data();
}

com::HRESULT RecordingViewer::Invoke(com::DispId id, quint16, std::vector<com::Variant> &args,
                                     com::Variant *result, com::ExcepInfo *excep)
{
    // Recording comes first, so failed and cancelled calls are listed too, with the arguments as
    // they were before operation 37 writes into them.
    calls.append({id, args});
    bool cancelled = false;
    if (id == LoadFile && holdLoads) {
        QEventLoop loop;
        m_held = &loop;
        m_cancelled = m_released = false;
        // Emptying the hook before it runs makes it serve one load; a later load needs it set
        // again.
        if (onHeld)
            std::exchange(onHeld, {})();
        // The hook may already have cancelled or released the load. Calling exit() on a loop that
        // is not yet running does not stop a later exec(), so the flags decide whether to wait at
        // all.
        if (!m_cancelled && !m_released)
            loop.exec();
        m_held = nullptr;
        cancelled = std::exchange(m_cancelled, false);
    }
    // This is a second Invoke, made from the hook or from an event handled in the nested loop; it
    // wakes the load, which then returns the error itself.
    if (id == CancelLoad && m_held) {
        m_cancelled = true;
        m_held->exit();
    }
    if (id == EntitiesLeftOut && result)
        *result = leftOut;
    if (cancelled) {
        if (excep) {
            excep->status = com::HRESULT(0x80040000 | 18);
            excep->source = QStringLiteral("DDVue");
            excep->description = QStringLiteral("已取消打开图形：") + args[0].toText();
        }
        return com::DISP_E_EXCEPTION;
    }
    const bool isSave = std::find(std::begin(Saves), std::end(Saves), id) != std::end(Saves);
    // The failures are chosen by operation, by first argument, or by the loaded drawing for saves.
    // A released load passes through here as well, so it can still fail.
    if (failing.contains(id) || (!failingFor.isEmpty() && !args.empty() && args[0].toText() == failingFor)
        || (isSave && !unsaveable.isEmpty() && m_loaded == unsaveable)) {
        const com::HRESULT status = com::HRESULT(0x80040000 | 9);
        if (excep) {
            excep->status = status;
            excep->number = status;
            excep->source = QStringLiteral("DDVue");
            excep->description = QString(failure).replace(QStringLiteral("%1"), args.empty() ? QString() : args[0].toText());
        }
        return com::DISP_E_EXCEPTION;
    }
    // Set after the error returns, so a failed or cancelled load leaves the previous drawing as
    // the loaded one.
    if (id == LoadFile && !args.empty())
        m_loaded = args[0].toText();
    // The point goes back through the caller's own argument list, in its third and fourth entries.
    if (id == ClientToDrawing && args.size() >= 4) {
        args[2] = drawing.x();
        args[3] = drawing.y();
        if (result)
            *result = true;
    }
    for (com::DispId save : Saves) {
        if (id == save && !args.empty()) {
            // By the name's bytes, as the control writes: a GBK name is
            // written as itself, never as its U+FFFD spelling.
            const int fd = ::open(filenames::encodeName(args[0].toText()).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t n = ::write(fd, saved.constData(), size_t(saved.size()));
                ::close(fd);
            }
        }
    }
    return com::S_OK;
}

com::HRESULT RecordingViewer::QueryInterface(const com::Guid &id, void **out)
{
    if (!out)
        return com::E_POINTER;
    if (id == com::IID_IConnectionPoint) {
        *out = static_cast<com::IConnectionPoint *>(this);
    } else if (id == com::IID_IWidgetControl) {
        *out = static_cast<com::IWidgetControl *>(this);
    } else {
        return com::Dispatch<RecordingViewerFace>::QueryInterface(id, out);
    }
    AddRef();
    return com::S_OK;
}

com::HRESULT RecordingViewer::GetConnectionInterface(com::Guid *iid)
{
    if (!iid)
        return com::E_POINTER;
    *iid = com::IID_IDispatch;
    return com::S_OK;
}

QWidget *RecordingViewer::widget()
{
    // A widget that its host has destroyed reads as null here, so the next request makes a new
    // one.
    if (!m_widget)
        m_widget = new QWidget;
    return m_widget;
}

void RecordingViewer::moveTo(int x, int y)
{
    m_sinks.fire(MouseMove, {com::Variant(qint32(x)), com::Variant(qint32(y))});
}

void RecordingViewer::press(int button)
{
    m_sinks.fire(MouseDown, {com::Variant(qint32(5)), com::Variant(qint32(5)), com::Variant(qint32(button)),
                             com::Variant(qint32(0))});
}

void RecordingViewer::releaseLoad()
{
    if (m_held) {
        m_released = true;
        m_held->exit();
    }
}

QList<com::DispId> RecordingViewer::ids() const
{
    QList<com::DispId> out;
    for (const Call &c : calls)
        out << c.id;
    return out;
}

} // namespace sketra::test
