// SPDX-License-Identifier: MIT
// GIO first: its headers use "signals" as a name, which Qt's own headers
// turn into a keyword.
#include "platform/gio/gio.h"

#include "desktop.h"

#include "appchooser.h"

#include "platform/filenames/filenames.h"

namespace shell {

namespace {

// GIO, loaded with the first question; without it the desktop knows no
// file types and no programs.
const gio::Gio *g() { return gio::api(); }

template <class T>
struct GUnref {
    void operator()(T *p) const { g()->g_object_unref(p); }
};
template <class T>
using GPtr = std::unique_ptr<T, GUnref<T>>;

struct ErrorFree {
    void operator()(GError *e) const { g()->g_error_free(e); }
};

// The file of a path, by the path's own bytes: a name that is not UTF-8
// reaches its file, never the one its U+FFFD spelling names.
GFile *fileOf(const QString &path)
{
    const std::optional<QByteArray> bytes = filenames::toBytes(path);
    return bytes && g() ? g()->g_file_new_for_path(bytes->constData()) : nullptr;
}

// The content type of the file as the desktop sees it (its name and, where
// the name says nothing, its first bytes).
QString contentType(const QString &path)
{
    GPtr<GFile> file(fileOf(path));
    if (!file)
        return {};
    GPtr<GFileInfo> info(g()->g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                           G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info)
        return {};
    const char *type = g()->g_file_info_get_content_type(info.get());
    return type ? QString::fromUtf8(type) : QString();
}

GAppInfo *defaultApp(const QString &path)
{
    const QString type = contentType(path);
    return type.isEmpty() ? nullptr : g()->g_app_info_get_default_for_type(type.toUtf8().constData(), FALSE);
}

OpenResult launch(GAppInfo *app, const QString &path)
{
    GPtr<GFile> file(fileOf(path));
    if (!file)
        return {OpenStatus::Failed, {}};
    GList files{file.get(), nullptr, nullptr};
    GError *error = nullptr;
    if (g()->g_app_info_launch(app, &files, nullptr, &error))
        return {OpenStatus::Opened, {}};
    std::unique_ptr<GError, ErrorFree> owned(error);
    return {OpenStatus::Failed, error ? QString::fromUtf8(error->message) : QString()};
}

std::vector<AppChoice> choicesFor(const QString &path)
{
    if (!g())
        return {};
    const QString type = contentType(path);
    GList *apps = type.isEmpty() ? nullptr : g()->g_app_info_get_all_for_type(type.toUtf8().constData());
    if (!apps)
        apps = g()->g_app_info_get_all();
    std::vector<AppChoice> choices;
    for (GList *l = apps; l; l = l->next) {
        auto *app = static_cast<GAppInfo *>(l->data);
        const char *id = g()->g_app_info_get_id(app);
        if (id && g()->g_app_info_should_show(app))
            choices.push_back({QString::fromUtf8(id), QString::fromUtf8(g()->g_app_info_get_name(app))});
    }
    g()->g_list_free_full(apps, g()->g_object_unref);
    return choices;
}

void launchById(const QString &id, const QString &path)
{
    if (!g())
        return;
    GList *apps = g()->g_app_info_get_all();
    for (GList *l = apps; l; l = l->next) {
        auto *app = static_cast<GAppInfo *>(l->data);
        const char *appId = g()->g_app_info_get_id(app);
        if (appId && id == QString::fromUtf8(appId)) {
            launch(app, path);
            break;
        }
    }
    g()->g_list_free_full(apps, g()->g_object_unref);
}

class GioDesktop final : public Desktop {
public:
    OpenResult openWithDefault(const QString &path) override
    {
        GPtr<GAppInfo> app(defaultApp(path));
        if (!app)
            return {OpenStatus::NoApplication, {}};
        return launch(app.get(), path);
    }

    bool chooseApplication(const QString &path) override
    {
        return showAppChooser(path, choicesFor(path), [path](const QString &id) { launchById(id, path); });
    }
};

} // namespace

std::unique_ptr<Desktop> gioDesktop() { return std::make_unique<GioDesktop>(); }

QString defaultApplicationId(const QString &path)
{
    GPtr<GAppInfo> app(defaultApp(path));
    const char *id = app ? g()->g_app_info_get_id(app.get()) : nullptr;
    return id ? QString::fromUtf8(id) : QString();
}

} // namespace shell
