// SPDX-License-Identifier: MIT
#pragma once
// A stand-in for the drawing viewer control: it records every operation by
// dispatch identifier with its arguments, fails the operations a test
// names with the control's kind of error, answers the coordinate
// conversion with a point the test sets, writes a small file for the saves,
// and raises the control's two events on request. A load can be held in an
// event loop of its own, as the control's loads run, until the test
// releases it or the host cancels it. It has a window and
// events as the control has, so the viewer window hosts it as it hosts the
// control.

#include "platform/com/connection.h"

#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

namespace sketra::test {

class RecordingViewerFace : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::IID_IDispatch;
    static const com::InterfaceInfo &typeInfo();

protected:
    ~RecordingViewerFace() = default;
};

class RecordingViewer final : public com::Dispatch<RecordingViewerFace>,
                              public com::IConnectionPoint,
                              public com::IWidgetControl {
public:
    struct Call {
        com::DispId id;
        std::vector<com::Variant> args;
    };

    RecordingViewer() = default;
    ~RecordingViewer() override;

    com::HRESULT Invoke(com::DispId id, quint16 kind, std::vector<com::Variant> &args, com::Variant *result,
                        com::ExcepInfo *excep) override;
    com::HRESULT QueryInterface(const com::Guid &id, void **out) override;
    quint32 AddRef() override { return com::Dispatch<RecordingViewerFace>::AddRef(); }
    quint32 Release() override { return com::Dispatch<RecordingViewerFace>::Release(); }
    com::HRESULT GetConnectionInterface(com::Guid *iid) override;
    com::HRESULT Advise(com::IDispatch *sink, quint32 *cookie) override { return m_sinks.advise(sink, cookie); }
    com::HRESULT Unadvise(quint32 cookie) override { return m_sinks.unadvise(cookie); }
    QWidget *widget() override;

    // Raise the control's events.
    void moveTo(int x, int y);
    void press(int button);

    // The identifiers called, in order.
    QList<com::DispId> ids() const;
    // Ends the load held now as a success.
    void releaseLoad();
    bool loadHeld() const { return m_held != nullptr; }
    bool advised() const { return !m_sinks.empty(); }

    QList<Call> calls;
    QSet<com::DispId> failing;            // these raise an error
    QString failingFor;                   // so does every operation on this path
    QString failure = QStringLiteral("控件拒绝了这个操作");  // "%1": the operation's first argument
    QString unsaveable;                   // while this drawing is loaded, saving it fails
    QPointF drawing{12, 0.5};             // what operation 37 writes
    QByteArray saved = "saved drawing";   // what the saves write
    bool holdLoads = false;               // loads wait until released or cancelled
    std::function<void()> onHeld;         // runs once a load is held
    qint32 leftOut = 0;                   // what EntitiesLeftOut answers

private:
    com::EventSinks m_sinks;
    QPointer<QWidget> m_widget;
    QEventLoop *m_held = nullptr;
    bool m_cancelled = false;
    bool m_released = false;
    QString m_loaded; // the drawing the last load showed
};

} // namespace sketra::test
