// SPDX-License-Identifier: MIT
#pragma once
// A connection to an X11 display with what every request of ours needs: the
// root window, atoms by name (asked once each) and window properties.

#include <xcb/xcb.h>

#include <QByteArray>
#include <QHash>
#include <QList>

#include <cstdlib>
#include <memory>

namespace wm {

// Replies are malloc'ed by xcb.
template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
XcbReply<T> xcbReply(T *p)
{
    return XcbReply<T>(p, &std::free);
}

class XcbConnection {
public:
    // nullptr when the display cannot be reached; $DISPLAY when `display` is empty.
    static std::unique_ptr<XcbConnection> open(const QByteArray &display = {});
    ~XcbConnection();
    XcbConnection(const XcbConnection &) = delete;
    XcbConnection &operator=(const XcbConnection &) = delete;

    xcb_connection_t *get() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char *name);
    // The first 32-bit items of a property; empty when it is missing or of
    // another type.
    QList<quint32> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, quint32 count);
    // The bytes of an 8-bit property of any type, at most `maxBytes`; `type`
    // receives its type (XCB_ATOM_NONE when it is missing).
    QByteArray bytes(xcb_window_t window, xcb_atom_t name, quint32 maxBytes, xcb_atom_t *type);
    // True when the window exists.
    bool exists(xcb_window_t window);
    // A round trip: the server has handled every request sent before.
    void sync();

private:
    XcbConnection(xcb_connection_t *connection, xcb_window_t root);

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    QHash<QByteArray, xcb_atom_t> m_atoms;
};

} // namespace wm
