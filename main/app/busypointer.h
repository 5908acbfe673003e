// SPDX-License-Identifier: MIT
#pragma once
// The hourglass for as long as an operation runs (a catalogue operation, a
// dialog's apply): the normal
// pointer comes back however the operation ends, error branch included.
// Without a window system (a tool, a test without an application) it does
// nothing.

#include <QCursor>
#include <QGuiApplication>

namespace sketra {

class BusyPointer {
public:
    BusyPointer()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_active = true;
        }
    }
    ~BusyPointer() { restore(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

    // The normal pointer now, before a message is shown.
    void restore()
    {
        if (m_active) {
            QGuiApplication::restoreOverrideCursor();
            m_active = false;
        }
    }

private:
    bool m_active = false;
};

} // namespace sketra
