// SPDX-License-Identifier: MIT
#pragma once
// Handing a web address to the desktop: the user's default application for
// its scheme opens it. No command line is ever built; the desktop's own
// launcher gets the address as one argument. Files are opened through the
// shell layer (platform/shell/desktop.h), which knows their associations.

#include <QString>

namespace ui {

class Desktop {
public:
    virtual ~Desktop() = default;
    // True when an application was started for the address; false when none
    // is associated with its scheme or it could not be started.
    virtual bool openUrl(const QString &url) = 0;
};

// The freedesktop associations through GIO.
class GioDesktop final : public Desktop {
public:
    bool openUrl(const QString &url) override;
};

} // namespace ui
