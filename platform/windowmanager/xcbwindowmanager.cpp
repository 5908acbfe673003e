// SPDX-License-Identifier: MIT
#include "xcbwindowmanager.h"

#include <cstring>

namespace wm {

namespace {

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
    auto x = XcbConnection::open(display);
    if (!x)
        return nullptr;
    return std::unique_ptr<XcbWindowManager>(new XcbWindowManager(std::move(x)));
}

bool XcbWindowManager::available()
{
    // EWMH: the root names a check window, and that window names itself.
    const xcb_atom_t check = m_x->atom("_NET_SUPPORTING_WM_CHECK");
    const QList<quint32> onRoot = m_x->property(m_x->root(), check, XCB_ATOM_WINDOW, 1);
    if (onRoot.isEmpty() || onRoot[0] == 0)
        return false;
    const QList<quint32> onSelf = m_x->property(onRoot[0], check, XCB_ATOM_WINDOW, 1);
    return !onSelf.isEmpty() && onSelf[0] == onRoot[0];
}

WindowId XcbWindowManager::activeWindow()
{
    const QList<quint32> v = m_x->property(m_x->root(), m_x->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
    return v.isEmpty() ? 0 : v[0];
}

bool XcbWindowManager::isMinimised(WindowId window)
{
    const xcb_atom_t wmState = m_x->atom("WM_STATE");
    const QList<quint32> icccm = m_x->property(window, wmState, wmState, 1);
    if (!icccm.isEmpty() && icccm[0] == kIconicState)
        return true;
    const QList<quint32> states = m_x->property(window, m_x->atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
    return states.contains(m_x->atom("_NET_WM_STATE_HIDDEN"));
}

bool XcbWindowManager::sendToRoot(WindowId window, xcb_atom_t message, const quint32 (&data)[5])
{
    if (message == XCB_ATOM_NONE || !m_x->exists(window))
        return false;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = message;
    std::memcpy(event.data.data32, data, sizeof data);
    const xcb_void_cookie_t cookie = xcb_send_event_checked(
        m_x->get(), 0, m_x->root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&event));
    auto error = xcbReply(xcb_request_check(m_x->get(), cookie));
    return !error;
}

bool XcbWindowManager::activate(WindowId window)
{
    return sendToRoot(window, m_x->atom("_NET_ACTIVE_WINDOW"), {kSourceTool, XCB_CURRENT_TIME, 0, 0, 0});
}

bool XcbWindowManager::show(WindowId window, bool restore)
{
    if (window == 0)
        return false;
    auto attributes = xcbReply(xcb_get_window_attributes_reply(
        m_x->get(), xcb_get_window_attributes(m_x->get(), window), nullptr));
    if (!attributes)
        return false;
    // Mapping an iconified window is the ICCCM request to restore it; a window
    // on screen is left as it is.
    if (!restore && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
        return true;
    auto error = xcbReply(xcb_request_check(m_x->get(), xcb_map_window_checked(m_x->get(), window)));
    return !error;
}

bool XcbWindowManager::setKeepAbove(WindowId window, bool above)
{
    const quint32 action = above ? kStateAdd : kStateRemove;
    return sendToRoot(window, m_x->atom("_NET_WM_STATE"),
                      {action, m_x->atom("_NET_WM_STATE_ABOVE"), 0, kSourceTool, 0});
}

} // namespace wm
