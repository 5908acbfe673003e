// SPDX-License-Identifier: MIT
#include "xcbconnection.h"

namespace wm {

// Keeps one xcb connection and turns questions to the server into blocking round trips whose
// replies are freed on return. open() builds an object only once the connection and its screen are
// good, so the other methods use both unchecked. Request errors are discarded: a failed request
// shows up as an empty or false result.
std::unique_ptr<XcbConnection> XcbConnection::open(const QByteArray &display)
{
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
    if (name.isEmpty())
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(name.constData(), &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        // A connection in error state still has to be released with xcb_disconnect.
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // For display :0.1 screenNumber is 1, so one step reaches the second screen; rem is 0 when the
    // list runs out.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::unique_ptr<XcbConnection>(new XcbConnection(c, it.data->root));
}

XcbConnection::XcbConnection(xcb_connection_t *connection, xcb_window_t root)
    : m_connection(connection), m_root(root)
{
}

XcbConnection::~XcbConnection()
{
    xcb_disconnect(m_connection);
}

xcb_atom_t XcbConnection::atom(const char *name)
{
    const QByteArray key(name);
    if (auto found = m_atoms.constFind(key); found != m_atoms.cend())
        return *found;
    auto r = xcbReply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(key.size()), key.constData()), nullptr));
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    // A failed lookup is kept as XCB_ATOM_NONE too, and is not asked again.
    m_atoms.insert(key, a);
    return a;
}

QList<quint32> XcbConnection::property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, quint32 count)
{
    if (name == XCB_ATOM_NONE)
        return {};
    auto r = xcbReply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, count), nullptr));
    if (!r || r->format != 32 || r->type != type)
        return {};
    // The length is in bytes: 8 bytes make 2 items.
    const int n = xcb_get_property_value_length(r.get()) / 4;
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(r.get()));
    return QList<quint32>(values, values + n);
}

QByteArray XcbConnection::bytes(xcb_window_t window, xcb_atom_t name, quint32 maxBytes, xcb_atom_t *type)
{
    *type = XCB_ATOM_NONE;
    if (name == XCB_ATOM_NONE)
        return {};
    // The length is asked for in 32-bit units.
    auto r = xcbReply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, (maxBytes + 3) / 4),
        nullptr));
    if (!r || r->format != 8)
        return {};
    *type = r->type;
    const int n = xcb_get_property_value_length(r.get());
    // The request rounds up: for maxBytes 5 it asks for 2 units, so 8 bytes may come and are cut
    // to 5.
    return QByteArray(static_cast<const char *>(xcb_get_property_value(r.get())), qMin(n, int(maxBytes)));
}

bool XcbConnection::exists(xcb_window_t window)
{
    if (window == 0)
        return false;
    auto r = xcbReply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return bool(r);
}

void XcbConnection::sync()
{
    // The focus itself is not wanted: X handles a client's requests in order, so this reply
    // follows the earlier ones.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace wm
