#pragma once
// Handing a file or a web address to the desktop: the user's default
// application for its type opens it. No command line is ever built; the
// desktop's own launcher gets the name as one argument.

#include <QString>

namespace ui {

class Desktop {
public:
    virtual ~Desktop() = default;
    // True when an application was started for the file; false when none is
    // associated with its type or it could not be started.
    virtual bool openFile(const QString &path) = 0;
    virtual bool openUrl(const QString &url) = 0;
};

// The freedesktop associations through GIO.
class GioDesktop final : public Desktop {
public:
    bool openFile(const QString &path) override;
    bool openUrl(const QString &url) override;
};

} // namespace ui
