// SPDX-License-Identifier: MIT
// The X11 window manager backend against a real X server (Xvfb), with the
// test playing the window manager: it takes the root's redirect and reads the
// requests the backend sends.

#include "platform/windowmanager/windowmanager.h"

#ifdef SKETRA_HAVE_XCB
#include "platform/windowmanager/xcbwindowmanager.h"
#endif

#include "xserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#ifdef SKETRA_HAVE_XCB

namespace {

// The parts of a client message that the tests compare, copied out because the event itself is
// freed once read.
struct Message {
    xcb_window_t window;
    xcb_atom_t type;
    quint32 data[5];
};

// Plays the window manager: a check window named on the root and on itself,
// the root's substructure redirect, and a client window to act on.
class FakeWindowManager {
public:
    // The order matters: window() creates its windows under root through c, so both are set first.
    // Nothing is announced yet, and the server still looks unmanaged until announce() is called.
    explicit FakeWindowManager(const QByteArray &display)
    {
        int screen = 0;
        c = xcb_connect(display.constData(), &screen);
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        check = window(XCB_WINDOW_CLASS_INPUT_ONLY);
        client = window(XCB_WINDOW_CLASS_INPUT_OUTPUT);
        other = window(XCB_WINDOW_CLASS_INPUT_OUTPUT);
    }
    ~FakeWindowManager() { xcb_disconnect(c); }

    // The check window is named both on the root and on itself, as the EWMH convention has it, so
    // a client can tell a running window manager from a property left by a dead one. Tests call
    // this before they open the backend.
    void announce()
    {
        setWindowProperty(root, "_NET_SUPPORTING_WM_CHECK", check);
        setWindowProperty(check, "_NET_SUPPORTING_WM_CHECK", check);
        setWindowProperty(root, "_NET_ACTIVE_WINDOW", other);
        // With the redirect held, another client's request to map a child of the root arrives here
        // as an event instead of taking effect. Client messages sent to the root with these masks
        // arrive the same way.
        const quint32 mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        free(xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)));
        sync();
    }
    void setWindowProperty(xcb_window_t on, const char *name, xcb_window_t value)
    {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, atom(name), XCB_ATOM_WINDOW, 32, 1, &value);
        sync();
    }
    void setIconic(xcb_window_t on)
    {
        // In ICCCM's WM_STATE, 3 is the iconic state and the second value is the icon window, here
        // none.
        const quint32 state[2] = {3, 0};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, atom("WM_STATE"), atom("WM_STATE"), 32, 2, state);
        sync();
    }
    xcb_atom_t atom(const char *name)
    {
        // The 0 asks the server to create the atom if it does not exist yet, so the name need not
        // have been used before. The reply is the caller's to free.
        auto *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r->atom;
        free(r);
        return a;
    }
    // Everything sent to the window manager so far.
    void collect(std::vector<Message> *messages, std::vector<xcb_window_t> *mapRequests)
    {
        sync(); // the server has passed on whatever came before this round trip
        // Polling returns null once the queue is empty, so the loop ends without waiting, and
        // messages keep their order of arrival.
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            // The top bit marks an event sent by a client rather than generated by the server. A
            // sent client message has type 161 (33 + 128), and masking brings it back to 33.
            const int type = e->response_type & ~0x80;
            if (type == XCB_CLIENT_MESSAGE) {
                auto *m = reinterpret_cast<xcb_client_message_event_t *>(e);
                Message copy{m->window, m->type, {}};
                std::memcpy(copy.data, m->data.data32, sizeof copy.data);
                messages->push_back(copy);
            } else if (type == XCB_MAP_REQUEST) {
                mapRequests->push_back(reinterpret_cast<xcb_map_request_event_t *>(e)->window);
            }
            free(e);
        }
    }

    xcb_connection_t *c;
    xcb_window_t root, check, client, other;

private:
    // The windows are created but not mapped, which is why a later map request for one of them is
    // redirected.
    xcb_window_t window(uint16_t cls)
    {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 10, 10, 0, cls, XCB_COPY_FROM_PARENT, 0, nullptr);
        sync();
        return w;
    }
    // A round trip: the server handles one connection's requests in order, so once the reply is
    // here all earlier ones have taken effect. The backend uses a connection of its own and could
    // otherwise look before they did.
    void sync() { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
};

class XcbWindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty())
            GTEST_SKIP() << server.missing().toStdString();
    }
    // GoogleTest builds a new fixture for each test, so each has its own server and no properties
    // or redirect carry over.
    sketra::test::XServer server;
};

TEST_F(XcbWindowManagerTest, ABareServerHasNoWindowManager)
{
    // Opening succeeds as soon as the server answers; available() is a separate question, and
    // false here as nobody has announced a window manager.
    auto x = wm::XcbWindowManager::open(server.display());
    ASSERT_TRUE(x);
    EXPECT_FALSE(x->available());

    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", server.display());
    EXPECT_FALSE(wm::connect()->available());
    qputenv("DISPLAY", saved);
}

TEST_F(XcbWindowManagerTest, RequestsReachTheWindowManager)
{
    FakeWindowManager fake(server.display());
    fake.announce();
    auto x = wm::XcbWindowManager::open(server.display());
    ASSERT_TRUE(x);
    ASSERT_TRUE(x->available());
    // announce() names other, not client, as active, so the activation that follows asks for a
    // change.
    EXPECT_EQ(x->activeWindow(), fake.other);

    EXPECT_TRUE(x->activate(fake.client));
    EXPECT_TRUE(x->setKeepAbove(fake.client, true));
    EXPECT_TRUE(x->setKeepAbove(fake.client, false));
    EXPECT_FALSE(x->activate(0x1fffffff)); // no such window: nothing is sent

    std::vector<Message> messages;
    std::vector<xcb_window_t> maps;
    fake.collect(&messages, &maps);
    // Fatal on a mismatch, because the lines below index the messages. The count also shows that
    // the fourth request sent nothing.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].window, fake.client);
    EXPECT_EQ(messages[0].type, fake.atom("_NET_ACTIVE_WINDOW"));
    EXPECT_EQ(messages[0].data[0], 2u); // on the user's behalf
    EXPECT_EQ(messages[1].type, fake.atom("_NET_WM_STATE"));
    EXPECT_EQ(messages[1].data[0], 1u); // add
    EXPECT_EQ(messages[1].data[1], fake.atom("_NET_WM_STATE_ABOVE"));
    EXPECT_EQ(messages[2].data[0], 0u); // remove
    EXPECT_EQ(messages[2].data[1], fake.atom("_NET_WM_STATE_ABOVE"));
}

TEST_F(XcbWindowManagerTest, AMinimisedWindowIsRestoredByMappingIt)
{
    FakeWindowManager fake(server.display());
    fake.announce();
    auto x = wm::XcbWindowManager::open(server.display());
    ASSERT_TRUE(x);
    EXPECT_FALSE(x->isMinimised(fake.client));
    // The property changes while the backend is already open, so isMinimised has to give a new
    // answer after its earlier false.
    fake.setIconic(fake.client);
    EXPECT_TRUE(x->isMinimised(fake.client));

    EXPECT_TRUE(x->show(fake.client, true));
    std::vector<Message> messages;
    std::vector<xcb_window_t> maps;
    fake.collect(&messages, &maps);
    // The client was never mapped, so mapping it reaches the fake as exactly one redirected
    // request.
    EXPECT_EQ(maps, std::vector<xcb_window_t>{fake.client});
}

TEST_F(XcbWindowManagerTest, ConnectFindsTheWindowManagerOfTheDisplay)
{
    FakeWindowManager fake(server.display());
    fake.announce();
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", server.display());
    EXPECT_TRUE(wm::connect()->available());
    qputenv("DISPLAY", saved);
}

} // namespace

#endif

// Stands outside the XCB condition, so it also runs in builds without that backend. connect()
// still gives an object to call, whose requests return false.
TEST(WindowManager, NoDisplayMeansNoWindowManager)
{
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    auto m = wm::connect();
    EXPECT_FALSE(m->available());
    EXPECT_FALSE(m->activate(1));
    EXPECT_FALSE(m->setKeepAbove(1, true));
    // qgetenv gives an empty array for an unset variable, so one that was unset stays unset.
    if (!saved.isEmpty())
        qputenv("DISPLAY", saved);
}
