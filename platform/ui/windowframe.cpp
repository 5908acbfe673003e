// SPDX-License-Identifier: MIT
#include "windowframe.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#ifdef SKETRA_UI_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace ui {

namespace {

// Restores the window on the next turn of the event loop after a window
// manager minimised it: the window manager is done with its own change by
// then.
class InSight final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->windowState() & Qt::WindowMinimized) {
                QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
                    if (!w || !w->isVisible() || !(w->windowState() & Qt::WindowMinimized))
                        return;
                    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                    w->raise();
                    w->activateWindow();
                });
            }
        }
        return false;
    }
};

// The enabled, shown button of the dialog whose underlined letter is
// `letter`.
QAbstractButton *buttonOfLetter(QWidget &dialog, QChar letter)
{
    const QList<QAbstractButton *> buttons = dialog.findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (b->isEnabled() && b->isVisibleTo(&dialog) && b->window() == &dialog
            && mnemonicLetter(b->text()) == letter)
            return b;
    }
    return nullptr;
}

// Only key presses that no control under the focus took reach the dialog
// itself.
class PlainLetters final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() < Qt::Key_A || key->key() > Qt::Key_Z)
            return false;
        QAbstractButton *button =
            buttonOfLetter(*static_cast<QWidget *>(watched), QChar(u'A' + (key->key() - Qt::Key_A)));
        if (!button)
            return false;
        button->click();
        return true;
    }
};

#ifdef SKETRA_UI_HAVE_XCB
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Empties both of the window's names on Qt's own connection, so that the
// change goes out in order with Qt's requests, before the window is mapped.
void clearNativeTitle(QWidget &window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t name = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    if (name != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, name, utf8, 8, 0, "");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(c);
}
#endif

// The window is made (and its title set) before Qt sends the show event
// and mapped after it.
class EmptyTitle final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
#ifdef SKETRA_UI_HAVE_XCB
        const QEvent::Type t = event->type();
        auto *window = static_cast<QWidget *>(watched);
        if ((t == QEvent::Show || t == QEvent::WindowTitleChange) && window->windowTitle().isEmpty()
            && window->testAttribute(Qt::WA_WState_Created) && QGuiApplication::platformName() == u"xcb")
            clearNativeTitle(*window);
#else
        Q_UNUSED(watched)
        Q_UNUSED(event)
#endif
        return false;
    }
};

} // namespace

Qt::WindowFlags fixedDialogFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

void makeFixedDialog(QWidget &dialog)
{
    dialog.setWindowFlags(fixedDialogFlags());
    keepInSight(dialog);
}

void keepInSight(QWidget &window)
{
    window.installEventFilter(new InSight(&window));
}

QChar mnemonicLetter(const QString &caption)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (mnemonic.isEmpty())
        return {};
    const int key = mnemonic[0].key();
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return {};
    return QChar(u'A' + (key - Qt::Key_A));
}

void answerPlainLetters(QWidget &dialog)
{
    dialog.installEventFilter(new PlainLetters(&dialog));
}

void keepTitleEmpty(QWidget &window)
{
    window.installEventFilter(new EmptyTitle(&window));
}

} // namespace ui
