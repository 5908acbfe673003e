// SPDX-License-Identifier: MIT
#include "xkblayouts.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace keyboard {

// Treats XKB group numbers, counted from 0, as layout ids: list() hands them out, activate() locks
// one and active() reads the current one back. An object exists only once open() has a connection,
// which it then owns until destruction. No state is cached, so each call asks the X server again.
std::unique_ptr<XkbLayouts> XkbLayouts::open(const QByteArray &display)
{
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
    if (name.isEmpty())
        return nullptr;
    int event = 0, error = 0, reason = 0;
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    Display *d = XkbOpenDisplay(name.constData(), &event, &error, &major, &minor, &reason);
    if (!d)
        return nullptr;
    return std::unique_ptr<XkbLayouts>(new XkbLayouts(d));
}

XkbLayouts::~XkbLayouts()
{
    XCloseDisplay(m_display);
}

std::vector<Layout> XkbLayouts::list()
{
    std::vector<Layout> out;
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (!keyboard)
        return out;
    if (XkbGetControls(m_display, XkbGroupsWrapMask, keyboard) == Success
        && XkbGetNames(m_display, XkbGroupNamesMask, keyboard) == Success && keyboard->ctrls && keyboard->names) {
        // Bounds g to the four slots of names->groups.
        const int groups = qBound(0, int(keyboard->ctrls->num_groups), XkbNumKbdGroups);
        for (int g = 0; g < groups; ++g) {
            QString description;
            // A group without a name is still listed, with an empty description, so ids keep
            // matching group numbers.
            if (const Atom atom = keyboard->names->groups[g]) {
                if (char *text = XGetAtomName(m_display, atom)) {
                    description = QString::fromUtf8(text);
                    XFree(text);
                }
            }
            out.push_back({quint32(g), description});
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return out;
}

bool XkbLayouts::activate(quint32 id)
{
    if (id >= XkbNumKbdGroups)
        return false;
    const bool sent = XkbLockGroup(m_display, XkbUseCoreKbd, id);
    // XkbLockGroup only queues the request; this flushes it and waits until the server has
    // processed it. The result still tells only that it was sent.
    XSync(m_display, False);
    return sent;
}

std::optional<quint32> XkbLayouts::active()
{
    XkbStateRec state{};
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    return quint32(state.group);
}

} // namespace keyboard
