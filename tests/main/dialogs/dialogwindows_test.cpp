// SPDX-License-Identifier: MIT
// What an X11 desktop, with openbox as its window manager, sees of the
// program's fixed dialogs: a dialog of one size, owned by its window, that
// asks for a close box only (no minimise or maximise box); a dialog that
// the window manager minimises anyway comes back; a question without a
// title shows none.

#include "xserver.h"

#ifdef SKETRA_HAVE_XCB
#include "platform/windowmanager/xcbconnection.h"
#endif

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef SKETRA_HAVE_XCB
#include <xcb/xcb.h>

namespace {

using sketra::test::XServer;

// _MOTIF_WM_HINTS: flags, functions, decorations.
constexpr quint32 MwmFunctions = 1, MwmDecorations = 2;
constexpr quint32 FunctionAll = 1, FunctionMinimise = 8, FunctionMaximise = 16;
constexpr quint32 DecorationAll = 1, DecorationMinimise = 32, DecorationMaximise = 64;
// WM_NORMAL_HINTS: flags, then x, y, width, height, min width, min height,
// max width, max height.
constexpr quint32 MinSize = 16, MaxSize = 32;
constexpr quint32 IconicState = 3, NormalState = 1;

// A dialog shown by the host on the test's display.
class Shown {
public:
    Shown(const QByteArray &display, const char *which)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(display));
        env.insert("QT_QPA_PLATFORM", "xcb");
        m_host.setProcessEnvironment(env);
        m_host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_host.start(QStringLiteral(SKETRA_DIALOGHOST), {QString::fromLatin1(which)});
        // Far beyond what a busy machine takes, and within the test's time.
        const QDeadlineTimer deadline(120000);
        while (m_host.state() != QProcess::NotRunning && !m_host.canReadLine() && !deadline.hasExpired())
            m_host.waitForReadyRead(1000);
        const QList<QByteArray> ids = m_host.readLine().trimmed().split(' ');
        if (ids.size() == 2) {
            window = ids[0].toUInt();
            owner = ids[1].toUInt();
        } else {
            ADD_FAILURE() << "the dialog \"" << which << "\" did not show";
        }
    }
    ~Shown()
    {
        m_host.closeWriteChannel();
        if (!m_host.waitForFinished(20000))
            sketra::test::stopProcess(m_host);
    }

    xcb_window_t window = 0;
    xcb_window_t owner = 0;

private:
    QProcess m_host;
};

class DialogWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty())
            GTEST_SKIP() << server.missing().toStdString();
        x = wm::XcbConnection::open(server.display());
        ASSERT_TRUE(x);
    }

    QList<quint32> property(xcb_window_t w, const char *name, xcb_atom_t type, quint32 count)
    {
        return x->property(w, x->atom(name), type, count);
    }
    QByteArray text(xcb_window_t w, const char *name)
    {
        xcb_atom_t type = XCB_ATOM_NONE;
        return x->bytes(w, x->atom(name), 256, &type);
    }
    quint32 wmState(xcb_window_t w)
    {
        const QList<quint32> state = property(w, "WM_STATE", x->atom("WM_STATE"), 2);
        return state.isEmpty() ? 0 : state[0];
    }

    XServer server{XServer::Manager::Openbox};
    std::unique_ptr<wm::XcbConnection> x;
};

TEST_F(DialogWindows, AFixedDialogAsksForACloseBoxOnlyAndOneSize)
{
    for (const char *which : {"delete", "rename", "change", "question"}) {
        SCOPED_TRACE(which);
        const Shown dialog(server.display(), which);
        ASSERT_NE(dialog.window, 0u);

        const QList<quint32> mwm = property(dialog.window, "_MOTIF_WM_HINTS", x->atom("_MOTIF_WM_HINTS"), 5);
        ASSERT_EQ(mwm.size(), 5);
        ASSERT_TRUE(mwm[0] & MwmFunctions);
        EXPECT_EQ(mwm[1] & (FunctionAll | FunctionMinimise | FunctionMaximise), 0u);
        if (mwm[0] & MwmDecorations) {
            EXPECT_EQ(mwm[2] & (DecorationAll | DecorationMinimise | DecorationMaximise), 0u);
        }

        const QList<quint32> size = property(dialog.window, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, 9);
        ASSERT_EQ(size.size(), 9);
        EXPECT_EQ(size[0] & (MinSize | MaxSize), MinSize | MaxSize);
        EXPECT_EQ(size[5], size[7]);
        EXPECT_EQ(size[6], size[8]);

        const QList<quint32> type = property(dialog.window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, 4);
        ASSERT_FALSE(type.isEmpty());
        EXPECT_EQ(type[0], x->atom("_NET_WM_WINDOW_TYPE_DIALOG"));
        EXPECT_EQ(property(dialog.window, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, 1), QList<quint32>{dialog.owner});
    }
}

// Openbox draws a minimise button on every dialog whatever it asks for;
// minimised that way (as its button does), the modal dialog comes back.
TEST_F(DialogWindows, AFixedDialogThatIsMinimisedComesBack)
{
    for (const char *which : {"delete", "question"}) {
        SCOPED_TRACE(which);
        const Shown dialog(server.display(), which);
        ASSERT_NE(dialog.window, 0u);
        // Once the window manager has it on the screen.
        const QDeadlineTimer managed(30000);
        while (wmState(dialog.window) != NormalState && !managed.hasExpired())
            QThread::msleep(20);
        ASSERT_EQ(wmState(dialog.window), NormalState);
        xcb_connection_t *c = x->get();
        const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, dialog.window, XCB_CW_EVENT_MASK, &mask);
        // ICCCM's request to iconify a window, as a pager sends it.
        xcb_client_message_event_t iconify{};
        iconify.response_type = XCB_CLIENT_MESSAGE;
        iconify.format = 32;
        iconify.window = dialog.window;
        iconify.type = x->atom("WM_CHANGE_STATE");
        iconify.data.data32[0] = IconicState;
        xcb_send_event(c, 0, x->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&iconify));
        xcb_flush(c);

        bool unmapped = false, mappedAgain = false;
        const QDeadlineTimer deadline(30000);
        while (!mappedAgain && !deadline.hasExpired()) {
            xcb_generic_event_t *e = xcb_poll_for_event(c);
            if (!e) {
                QThread::msleep(20);
                continue;
            }
            const int type = e->response_type & ~0x80;
            const auto *unmap = reinterpret_cast<xcb_unmap_notify_event_t *>(e);
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(e);
            if (type == XCB_UNMAP_NOTIFY && unmap->window == dialog.window)
                unmapped = true;
            if (type == XCB_MAP_NOTIFY && unmapped && map->window == dialog.window)
                mappedAgain = true;
            std::free(e);
        }
        EXPECT_TRUE(unmapped) << "the window manager did not minimise it";
        EXPECT_TRUE(mappedAgain);
        const QDeadlineTimer settled(30000);
        while (wmState(dialog.window) != NormalState && !settled.hasExpired())
            QThread::msleep(20);
        EXPECT_EQ(wmState(dialog.window), NormalState);
    }
}

TEST_F(DialogWindows, AQuestionWithoutATitleShowsNone)
{
    {
        const Shown dialog(server.display(), "question");
        ASSERT_NE(dialog.window, 0u);
        EXPECT_EQ(text(dialog.window, "_NET_WM_NAME"), QByteArray());
        EXPECT_EQ(text(dialog.window, "WM_NAME"), QByteArray());
    }
    const Shown dialog(server.display(), "warning");
    ASSERT_NE(dialog.window, 0u);
    EXPECT_EQ(text(dialog.window, "_NET_WM_NAME"), QByteArray("警告"));
}

} // namespace

#else

TEST(DialogWindows, NeedsX11)
{
    GTEST_SKIP() << "built without xcb";
}

#endif
