#include "xcbwindowmanager.h"

#include <QList>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace wm {

namespace {

// Replies are malloc'ed by xcb.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> reply(T *p)
{
    return Reply<T>(p, &std::free);
}

// Source indication of EWMH requests: a pager or tool acting for the user,
// which window managers obey without focus-stealing checks.
constexpr quint32 kSourceTool = 2;
// ICCCM WM_STATE value of an iconified window.
constexpr quint32 kIconicState = 3;
// _NET_WM_STATE actions.
constexpr quint32 kStateRemove = 0;
constexpr quint32 kStateAdd = 1;

} // namespace

std::unique_ptr<XcbWindowManager> XcbWindowManager::open(const QByteArray &display)
{
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
    if (name.isEmpty())
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(name.constData(), &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::unique_ptr<XcbWindowManager>(new XcbWindowManager(c, it.data->root));
}

XcbWindowManager::XcbWindowManager(xcb_connection_t *connection, xcb_window_t root)
    : m_connection(connection), m_root(root)
{
}

XcbWindowManager::~XcbWindowManager()
{
    xcb_disconnect(m_connection);
}

xcb_atom_t XcbWindowManager::atom(const char *name)
{
    const QByteArray key(name);
    if (auto found = m_atoms.constFind(key); found != m_atoms.cend())
        return *found;
    auto r = reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(key.size()), key.constData()), nullptr));
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    m_atoms.insert(key, a);
    return a;
}

QList<quint32> XcbWindowManager::property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, quint32 count)
{
    if (name == XCB_ATOM_NONE)
        return {};
    auto r = reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, count), nullptr));
    if (!r || r->format != 32 || r->type != type)
        return {};
    const int n = xcb_get_property_value_length(r.get()) / 4;
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(r.get()));
    return QList<quint32>(values, values + n);
}

bool XcbWindowManager::available()
{
    // EWMH: the root names a check window, and that window names itself.
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    const QList<quint32> onRoot = property(m_root, check, XCB_ATOM_WINDOW, 1);
    if (onRoot.isEmpty() || onRoot[0] == 0)
        return false;
    const QList<quint32> onSelf = property(onRoot[0], check, XCB_ATOM_WINDOW, 1);
    return !onSelf.isEmpty() && onSelf[0] == onRoot[0];
}

WindowId XcbWindowManager::activeWindow()
{
    const QList<quint32> v = property(m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
    return v.isEmpty() ? 0 : v[0];
}

bool XcbWindowManager::exists(WindowId window)
{
    if (window == 0)
        return false;
    auto r = reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return bool(r);
}

bool XcbWindowManager::isMinimised(WindowId window)
{
    const xcb_atom_t wmState = atom("WM_STATE");
    const QList<quint32> icccm = property(window, wmState, wmState, 1);
    if (!icccm.isEmpty() && icccm[0] == kIconicState)
        return true;
    const QList<quint32> states = property(window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
    return states.contains(atom("_NET_WM_STATE_HIDDEN"));
}

bool XcbWindowManager::sendToRoot(WindowId window, xcb_atom_t message, const quint32 (&data)[5])
{
    if (message == XCB_ATOM_NONE || !exists(window))
        return false;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = message;
    std::memcpy(event.data.data32, data, sizeof data);
    const xcb_void_cookie_t cookie = xcb_send_event_checked(
        m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&event));
    auto error = reply(xcb_request_check(m_connection, cookie));
    return !error;
}

bool XcbWindowManager::activate(WindowId window)
{
    return sendToRoot(window, atom("_NET_ACTIVE_WINDOW"), {kSourceTool, XCB_CURRENT_TIME, 0, 0, 0});
}

bool XcbWindowManager::show(WindowId window, bool restore)
{
    if (window == 0)
        return false;
    auto attributes = reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    if (!attributes)
        return false;
    // Mapping an iconified window is the ICCCM request to restore it; a window
    // on screen is left as it is.
    if (!restore && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
        return true;
    auto error = reply(xcb_request_check(m_connection, xcb_map_window_checked(m_connection, window)));
    return !error;
}

bool XcbWindowManager::setKeepAbove(WindowId window, bool above)
{
    const quint32 action = above ? kStateAdd : kStateRemove;
    return sendToRoot(window, atom("_NET_WM_STATE"), {action, atom("_NET_WM_STATE_ABOVE"), 0, kSourceTool, 0});
}

} // namespace wm
