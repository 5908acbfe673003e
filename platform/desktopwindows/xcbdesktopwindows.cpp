#include "xcbdesktopwindows.h"

#include <xcb/xtest.h>

#include <QSet>
#include <QThread>

#include <algorithm>

namespace desktopwin {

namespace {

// A caption is read up to this many bytes (1024 characters of UTF-8 at most).
constexpr quint32 kCaptionBytes = 4096;
// How long clients get to take a changed keyboard mapping before keys on
// the changed codes are typed, and before the codes are given back.
constexpr unsigned long kMappingSettleMs = 50;
constexpr unsigned long kMappingReturnMs = 300;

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
            if (keyboard.borrowed())
                QThread::msleep(kMappingReturnMs); // the last batch's keys are read with the old mapping
            const std::vector<Key> borrowed = keyboard.borrow(batch);
            for (size_t b = m; b < j; ++b)
                keys[missingAt[b]] = borrowed[size_t(std::find(batch.begin(), batch.end(), missing[b]) - batch.begin())];
            m_x->sync();
            QThread::msleep(kMappingSettleMs);
            end = j < missing.size() ? missingAt[j] : keys.size();
            m = j;
        }
        for (; next < end; ++next)
            press(keys[next], shift.code);
        m_x->sync();
    }
    if (keyboard.borrowed()) {
        // Clients read the changed mapping when they take the keys; give the
        // codes back only once they have had time to.
        QThread::msleep(kMappingReturnMs);
        keyboard.giveBack();
        m_x->sync();
    }
    return true;
}

} // namespace desktopwin
