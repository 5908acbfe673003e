// SPDX-License-Identifier: MIT
#include "fileicon.h"

#include "thumbnail/pipeline/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

namespace thumbnail::icon {

namespace {

// Finds an icon for a probed file and draws it on a white square. The probe's kind, name and first
// bytes give a MIME type, the type and its ancestors give a list of icon names, and the first one
// the theme knows is drawn. Qt's theme settings are shared by the whole process, so they are
// completed before the look-up, and a theme name that is already set stays.
constexpr int largeIcon = 32;
constexpr int smallIcon = 16;

// An empty name means that the kind does not settle the type, and mimeTypeOf() goes on to the
// file's name.
QString mimeNameOfKind(Probe::Kind kind)
{
    switch (kind) {
    case Probe::Kind::Directory: return QStringLiteral("inode/directory");
    case Probe::Kind::Fifo: return QStringLiteral("inode/fifo");
    case Probe::Kind::CharDevice: return QStringLiteral("inode/chardevice");
    case Probe::Kind::BlockDevice: return QStringLiteral("inode/blockdevice");
    case Probe::Kind::Socket: return QStringLiteral("inode/socket");
    case Probe::Kind::Regular:
    case Probe::Kind::Missing: break;
    }
    return {};
}

QMimeType mimeTypeOf(const QMimeDatabase &db, const Probe &probe)
{
    const QString special = mimeNameOfKind(probe.kind);
    if (!special.isEmpty())
        return db.mimeTypeForName(special);
    const QString name = probe.path.mid(paths::folderPart(probe.path).size());
    // The first bytes count only when the probe holds a file; without one the extension decides
    // alone.
    if (probe.file)
        return db.mimeTypeForFileNameAndData(name, probe.header);
    return db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
}

bool themeInstalled(const QString &theme)
{
    for (const QString &dir : QIcon::themeSearchPaths())
        if (QFileInfo::exists(dir + u'/' + theme + QStringLiteral("/index.theme")))
            return true;
    return false;
}

// Headless sessions have no desktop to name a theme or say where themes
// live: look in the freedesktop places and pick a theme that is there.
void ensureIconTheme()
{
    // hicolor is the base theme of the freedesktop scheme, so not finding it is taken to mean that
    // the search paths miss the standard places. Those are added behind the paths already set,
    // which keep precedence.
    if (!themeInstalled(QStringLiteral("hicolor"))) {
        QStringList paths = QIcon::themeSearchPaths();
        const QStringList standard =
            QStringList{QDir::homePath() + QStringLiteral("/.icons")}
            + QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                        QStandardPaths::LocateDirectory);
        for (const QString &dir : standard)
            if (!paths.contains(dir))
                paths << dir;
        QIcon::setThemeSearchPaths(paths);
    }
    const QString preferred = themeInstalled(QStringLiteral("Adwaita")) ? QStringLiteral("Adwaita")
                                                                        : QStringLiteral("hicolor");
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(preferred);
    // A fallback equal to the theme would add nothing: with Adwaita as the theme the fallback is
    // hicolor, with another theme it is Adwaita where that is installed.
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(preferred == QIcon::themeName() ? QStringLiteral("hicolor") : preferred);
}

IconImage failed(ThumbError step)
{
    IconImage r;
    r.status = IconImage::Status::DrawFailed;
    r.failedStep = step;
    return r;
}

} // namespace

QStringList iconNames(const Probe &probe)
{
    const QMimeDatabase db;
    const QMimeType type = mimeTypeOf(db, probe);
    QStringList names;
    // Names go from the exact type to its ancestors, and a name met again keeps its first, more
    // specific place.
    auto add = [&](const QMimeType &t) {
        if (!t.isValid())
            return;
        for (const QString &n : {t.iconName(), t.genericIconName()})
            if (!n.isEmpty() && !names.contains(n))
                names << n;
    };
    add(type);
    for (const QString &ancestor : type.allAncestors())
        add(db.mimeTypeForName(ancestor));
    for (const QString &last : {QStringLiteral("unknown"), QStringLiteral("text-x-generic")})
        if (!names.contains(last))
            names << last;
    return names;
}

IconImage fileIcon(const Probe &probe, int size)
{
    // A plain QCoreApplication fails this cast too: icons and pixmaps need the GUI application.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || size < 1)
        return {};
    ensureIconTheme();
    QIcon icon;
    for (const QString &name : iconNames(probe)) {
        icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            break;
    }
    if (icon.isNull())
        return {};

    QImage image(size, size, QImage::Format_RGB32);
    if (image.isNull())
        return failed(ThumbError::IconContext);
    image.fill(Qt::white);
    // The ratio of 1.0 makes the size count in real pixels. The pixmap may still come back smaller
    // than asked; drawing it into the full square stretches it.
    const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
    if (pixmap.isNull())
        return failed(ThumbError::IconDraw);
    QPainter painter(&image);
    if (!painter.isActive())
        return failed(ThumbError::IconContext);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, 0, size, size), pixmap);
    // The painter is ended before the image is moved out, since it draws into that image until
    // then.
    if (!painter.end())
        return failed(ThumbError::IconBitmap);

    IconImage r;
    r.status = IconImage::Status::Drawn;
    r.image = std::move(image);
    return r;
}

ReadResult readThumbnail(const ReadRequest &request)
{
    // Both sides must be above 32: a frame of 80 × 32 gets the 16-pixel icon.
    const int size = request.width > largeIcon && request.height > largeIcon ? largeIcon : smallIcon;
    IconImage icon = fileIcon(request.probe, size);
    ReadResult result;
    switch (icon.status) {
    case IconImage::Status::Drawn:
        result.rendered = true;
        result.image = std::move(icon.image);
        break;
    case IconImage::Status::DrawFailed:
        // The frame stays plain; the failure is recorded by the pipeline.
        result.rendered = true;
        result.failure = icon.failedStep;
        break;
    case IconImage::Status::NoIcon:
        break;
    }
    return result;
}

} // namespace thumbnail::icon
