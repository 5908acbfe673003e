// SPDX-License-Identifier: MIT
#pragma once
// The keyboard layouts the user has installed, and which one is active.
//
// On X11 these are the XKB groups of the display's keyboard (at most four),
// named by their descriptions ("English (US)", "German"). Without a display
// there is one layout, "English".

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace keyboard {

struct Layout {
    quint32 id = 0;          // what activate() takes
    QString description;
};

class Layouts {
public:
    virtual ~Layouts() = default;
    // In the order the desktop lists them.
    virtual std::vector<Layout> list() = 0;
    // True when the layout was made the active one.
    virtual bool activate(quint32 id) = 0;
    // The active layout's id; nullopt when it cannot be told.
    virtual std::optional<quint32> active() = 0;
};

// One layout, "English", always active.
class SingleLayout final : public Layouts {
public:
    std::vector<Layout> list() override { return {{0, QStringLiteral("English")}}; }
    bool activate(quint32 id) override { return id == 0; }
    std::optional<quint32> active() override { return 0; }
};

// The XKB groups of the display named by $DISPLAY, or SingleLayout when
// there is none (or when the build has no X11 support).
std::unique_ptr<Layouts> connect();

} // namespace keyboard
