// SPDX-License-Identifier: MIT
#include "desktop.h"

#include <QUrl>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include "platform/gio/gio.h"
#pragma pop_macro("signals")

namespace ui {

namespace {

bool launchDefault(const QByteArray &uri)
{
    const gio::Gio *g = gio::api();
    if (!g)
        return false;
    GError *error = nullptr;
    const gboolean ok = g->g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error);
    if (error)
        g->g_error_free(error);
    return ok;
}

} // namespace

bool GioDesktop::openUrl(const QString &url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty())
        return false;
    return launchDefault(u.toEncoded());
}

} // namespace ui
