#include "desktop.h"

#include "platform/shell/desktop.h"

#include <QFile>
#include <QUrl>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace ui {

namespace {

bool launchDefault(const QByteArray &uri)
{
    GError *error = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error);
    if (error)
        g_error_free(error);
    return ok;
}

} // namespace

bool GioDesktop::openFile(const QString &path)
{
    // Files go through the shell layer, the one place that knows the
    // desktop's associations.
    if (path.isEmpty())
        return false;
    return shell::gioDesktop()->openWithDefault(path).status == shell::OpenStatus::Opened;
}

bool GioDesktop::openUrl(const QString &url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty())
        return false;
    return launchDefault(u.toEncoded());
}

} // namespace ui
