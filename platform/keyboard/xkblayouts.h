// SPDX-License-Identifier: MIT
#pragma once
// Keyboard layouts as the XKB groups of an X display.

#include "layouts.h"

#include <QByteArray>

typedef struct _XDisplay Display;

namespace keyboard {

class XkbLayouts final : public Layouts {
public:
    // nullptr when the display cannot be opened or has no XKB.
    static std::unique_ptr<XkbLayouts> open(const QByteArray &display = {});
    ~XkbLayouts() override;

    std::vector<Layout> list() override;
    bool activate(quint32 id) override;
    std::optional<quint32> active() override;

private:
    explicit XkbLayouts(Display *display) : m_display(display) {}
    Display *m_display;
};

} // namespace keyboard
