// SPDX-License-Identifier: MIT
#pragma once
// Events of a control, and the control's window, as a host meets them.
//
// A control that raises events answers QueryInterface for
// IConnectionPoint: the host advises it of a sink (its own IDispatch), and
// the control calls the sink's Invoke with the event's dispatch identifier
// and arguments. A control that has a window answers for IWidgetControl,
// which hands the host the QWidget to place in its own window.
//
// Both stand in for the platform's connection points and in-place
// activation; the event interface's table names the events.

#include "dispatch.h"

#include <QtGlobal>

#include <vector>

class QWidget;

namespace com {

inline constexpr Guid IID_IConnectionPoint = guid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
inline constexpr Guid IID_IWidgetControl = guid("{D1E527C0-4270-4DC0-8C72-4C73D72461F1}");

class IConnectionPoint : public IUnknown {
public:
    static constexpr Guid iid = IID_IConnectionPoint;
    // The identifier of the event interface whose events this point raises.
    virtual HRESULT GetConnectionInterface(Guid *iid) = 0;
    virtual HRESULT Advise(IDispatch *sink, quint32 *cookie) = 0;
    virtual HRESULT Unadvise(quint32 cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IWidgetControl : public IUnknown {
public:
    static constexpr Guid iid = IID_IWidgetControl;
    // The control's window; it lives as long as the control.
    virtual QWidget *widget() = 0;

protected:
    ~IWidgetControl() = default;
};

// The sinks of one connection point; a control keeps one and fires through it.
class EventSinks {
public:
    HRESULT advise(IDispatch *sink, quint32 *cookie)
    {
        if (!sink || !cookie)
            return E_POINTER;
        *cookie = m_next++;
        m_sinks.push_back({*cookie, ComPtr<IDispatch>(sink)});
        return S_OK;
    }
    HRESULT unadvise(quint32 cookie)
    {
        for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it)
            if (it->cookie == cookie) {
                m_sinks.erase(it);
                return S_OK;
            }
        return E_INVALIDARG;
    }
    // Calls every sink; a sink's failure is its own and stops nobody.
    void fire(DispId id, const std::vector<Variant> &args) const
    {
        const std::vector<Sink> sinks = m_sinks; // a sink may unadvise while called
        for (const Sink &s : sinks) {
            std::vector<Variant> copy = args;
            Variant result;
            ExcepInfo excep;
            s.sink->Invoke(id, Method, copy, &result, &excep);
        }
    }
    bool empty() const { return m_sinks.empty(); }
    void clear() { m_sinks.clear(); }

private:
    struct Sink {
        quint32 cookie;
        ComPtr<IDispatch> sink;
    };
    std::vector<Sink> m_sinks;
    quint32 m_next = 1;
};

} // namespace com
