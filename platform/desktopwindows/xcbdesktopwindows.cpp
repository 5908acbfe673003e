// SPDX-License-Identifier: MIT
#include "xcbdesktopwindows.h"

#include <xcb/xtest.h>

#include <QDeadlineTimer>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstdlib>

#include <poll.h>

namespace desktopwin {

namespace {

// A caption is read up to this many bytes (1024 characters of UTF-8 at most).
constexpr quint32 kCaptionBytes = 4096;
// How long a program that takes no pings gets to take the keys typed on
// borrowed codes before the codes change again.
constexpr unsigned long kMappingReturnMs = 300;
// How long a program that takes pings may take to answer one; one that
// does not answer by then is hung, and waiting longer would not help.
constexpr int kPingAnswerMs = 30000;

} // namespace

// The display's keyboard mapping, and spare key codes (codes without any
// keysym) that can carry characters no key of the keyboard types.
class XcbDesktopWindows::Keyboard {
public:
    explicit Keyboard(xcb_connection_t *c) : m_c(c)
    {
        const xcb_setup_t *setup = xcb_get_setup(c);
        m_min = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto r = wm::xcbReply(xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, m_min, quint8(count)), nullptr));
        if (!r)
            return;
        m_perCode = r->keysyms_per_keycode;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r.get());
        m_syms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(r.get()));
        for (int i = 0; i < count; ++i)
            if (std::all_of(m_syms.begin() + i * m_perCode, m_syms.begin() + (i + 1) * m_perCode,
                            [](xcb_keysym_t s) { return s == NoKeysym; }))
                m_spare.push_back(xcb_keycode_t(m_min + i));
    }

    // The key that types `k` with or without Shift; code 0 when there is none.
    Key find(Keysym k) const
    {
        if (m_perCode == 0)
            return {};
        const size_t codes = m_syms.size() / m_perCode;
        for (size_t i = 0; i < codes; ++i) {
            const xcb_keysym_t *s = &m_syms[i * m_perCode];
            if (s[0] == k)
                return {xcb_keycode_t(m_min + i), false};
            if (m_perCode > 1 && s[1] == k)
                return {xcb_keycode_t(m_min + i), true};
            // A letter listed once types its capital with Shift.
            if (m_perCode > 1 && s[1] == NoKeysym && otherCase(k) == s[0] && k >= 'A' && k <= 'Z')
                return {xcb_keycode_t(m_min + i), true};
        }
        return {};
    }

    size_t spareCount() const { return m_spare.size(); }

    // Puts the keysyms on the first spare codes; each code types its keysym
    // with or without Shift.
    std::vector<Key> borrow(const std::vector<Keysym> &keys)
    {
        std::vector<Key> result;
        for (size_t i = 0; i < keys.size() && i < m_spare.size(); ++i) {
            const std::vector<xcb_keysym_t> row(m_perCode, keys[i]);
            xcb_change_keyboard_mapping(m_c, 1, m_spare[i], m_perCode, row.data());
            result.push_back({m_spare[i], false});
            m_borrowed = std::max(m_borrowed, i + 1);
        }
        return result;
    }

    // Takes every borrowed code's keysyms away again.
    void giveBack()
    {
        const std::vector<xcb_keysym_t> row(m_perCode, NoKeysym);
        for (size_t i = 0; i < m_borrowed; ++i)
            xcb_change_keyboard_mapping(m_c, 1, m_spare[i], m_perCode, row.data());
        m_borrowed = 0;
    }
    bool borrowed() const { return m_borrowed > 0; }

private:
    xcb_connection_t *m_c;
    xcb_keycode_t m_min = 0;
    quint8 m_perCode = 0;
    std::vector<xcb_keysym_t> m_syms;
    std::vector<xcb_keycode_t> m_spare;
    size_t m_borrowed = 0;
};

std::unique_ptr<XcbDesktopWindows> XcbDesktopWindows::open(const QByteArray &display)
{
    auto x = wm::XcbConnection::open(display);
    if (!x)
        return nullptr;
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(x->get(), &xcb_test_id);
    if (!xtest || !xtest->present)
        return nullptr;
    return std::unique_ptr<XcbDesktopWindows>(new XcbDesktopWindows(std::move(x)));
}

std::vector<WindowId> XcbDesktopWindows::clients()
{
    // The stacking list runs from the bottom up.
    QList<quint32> ids = m_x->property(m_x->root(), m_x->atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 4096);
    if (!ids.isEmpty())
        return std::vector<WindowId>(ids.rbegin(), ids.rend());
    ids = m_x->property(m_x->root(), m_x->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096);
    return std::vector<WindowId>(ids.begin(), ids.end());
}

QString XcbDesktopWindows::caption(WindowId window)
{
    const xcb_atom_t utf8 = m_x->atom("UTF8_STRING");
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray text = m_x->bytes(window, m_x->atom("_NET_WM_NAME"), kCaptionBytes, &type);
    if (type == utf8)
        return QString::fromUtf8(text);
    text = m_x->bytes(window, XCB_ATOM_WM_NAME, kCaptionBytes, &type);
    // WM_NAME is Latin-1 text (STRING); some clients put UTF-8 there.
    return type == utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
}

std::vector<TopLevelWindow> XcbDesktopWindows::topLevelWindows()
{
    std::vector<TopLevelWindow> windows;
    for (WindowId id : clients())
        if (m_x->exists(id))
            windows.push_back({id, caption(id)});
    return windows;
}

WindowId XcbDesktopWindows::focusedWindow()
{
    auto focus = wm::xcbReply(xcb_get_input_focus_reply(m_x->get(), xcb_get_input_focus(m_x->get()), nullptr));
    if (!focus)
        return 0;
    const std::vector<WindowId> list = clients();
    const QSet<WindowId> tops(list.begin(), list.end());
    // The focus may sit on a child of the client window: walk up to it.
    xcb_window_t w = focus->focus;
    while (w != XCB_NONE && w != XCB_INPUT_FOCUS_POINTER_ROOT && w != m_x->root()) {
        if (tops.contains(w))
            return w;
        auto tree = wm::xcbReply(xcb_query_tree_reply(m_x->get(), xcb_query_tree(m_x->get(), w), nullptr));
        if (!tree)
            break;
        w = tree->parent;
    }
    return 0;
}

void XcbDesktopWindows::fake(quint8 type, xcb_keycode_t code)
{
    xcb_test_fake_input(m_x->get(), type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void XcbDesktopWindows::press(const Key &key, xcb_keycode_t shiftCode)
{
    if (key.shift)
        fake(XCB_KEY_PRESS, shiftCode);
    fake(XCB_KEY_PRESS, key.code);
    fake(XCB_KEY_RELEASE, key.code);
    if (key.shift)
        fake(XCB_KEY_RELEASE, shiftCode);
}

bool XcbDesktopWindows::typeText(QStringView text)
{
    const std::optional<std::vector<Keysym>> keysyms = keysymsOf(text);
    if (!keysyms)
        return false;
    // The keys go to the window with the focus, whose program must take
    // them before borrowed codes change.
    const WindowId target = focusedWindow();
    Keyboard keyboard(m_x->get());
    const Key shift = keyboard.find(KeyShiftLeft);

    // Each keysym's key, or a code of its own borrowed for it.
    std::vector<Key> keys;
    std::vector<Keysym> missing;
    std::vector<size_t> missingAt;
    for (Keysym k : *keysyms) {
        Key key = keyboard.find(k);
        if (key.code == 0 || (key.shift && shift.code == 0)) {
            missingAt.push_back(keys.size());
            missing.push_back(k);
        }
        keys.push_back(key);
    }

    // Characters no key types go in batches over the spare codes; the
    // mapping changes between batches, so each batch is typed by itself.
    size_t next = 0; // the next key to type
    size_t m = 0;    // the next entry of `missing`
    while (next < keys.size()) {
        size_t end = keys.size();
        if (m < missing.size()) {
            std::vector<Keysym> batch;
            size_t j = m;
            for (; j < missing.size(); ++j) {
                if (std::find(batch.begin(), batch.end(), missing[j]) != batch.end())
                    continue;
                if (batch.size() == keyboard.spareCount())
                    break;
                batch.push_back(missing[j]);
            }
            if (batch.empty())
                return false; // no spare code at all
            // The last batch's keys must be read with their own mapping.
            if (keyboard.borrowed())
                waitUntilTaken(target);
            const std::vector<Key> borrowed = keyboard.borrow(batch);
            for (size_t b = m; b < j; ++b)
                keys[missingAt[b]] = borrowed[size_t(std::find(batch.begin(), batch.end(), missing[b]) - batch.begin())];
            // The server tells every program of the new mapping before it
            // delivers the keys that follow.
            end = j < missing.size() ? missingAt[j] : keys.size();
            m = j;
        }
        for (; next < end; ++next)
            press(keys[next], shift.code);
        m_x->sync();
    }
    if (keyboard.borrowed()) {
        // The codes go back only once the keys typed on them are taken.
        waitUntilTaken(target);
        keyboard.giveBack();
        m_x->sync();
    }
    return true;
}

void XcbDesktopWindows::waitUntilTaken(WindowId window)
{
    if (!answersPing(window, kPingAnswerMs))
        QThread::msleep(kMappingReturnMs);
}

bool XcbDesktopWindows::answersPing(WindowId window, int timeoutMs)
{
    if (window == 0)
        return false;
    xcb_connection_t *c = m_x->get();
    const xcb_atom_t protocols = m_x->atom("WM_PROTOCOLS");
    const xcb_atom_t ping = m_x->atom("_NET_WM_PING");
    const QList<quint32> taken = m_x->property(window, protocols, XCB_ATOM_ATOM, 64);
    if (!taken.contains(ping))
        return false;

    // The answer goes to the root window: to whoever listens for what
    // happens to its children, as the window-manager hints say, or (Qt) to
    // what happens to the root itself.
    const quint32 listen = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, m_x->root(), XCB_CW_EVENT_MASK, &listen);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = ++m_lastPing;  // tells our answer from the window manager's
    message.data.data32[2] = window;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(c);

    bool answered = false;
    const QDeadlineTimer deadline(timeoutMs);
    while (!answered && !xcb_connection_has_error(c)) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(e);
                answered = answered
                        || (m->type == protocols && m->data.data32[0] == ping && m->data.data32[1] == m_lastPing
                            && m->data.data32[2] == window);
            }
            std::free(e);
        }
        if (answered || deadline.hasExpired())
            break;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<qint64>(deadline.remainingTime(), 100)));
    }
    const quint32 none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(c, m_x->root(), XCB_CW_EVENT_MASK, &none);
    xcb_flush(c);
    return answered;
}

} // namespace desktopwin
