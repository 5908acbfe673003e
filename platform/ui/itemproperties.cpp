// SPDX-License-Identifier: MIT
#include "itemproperties.h"

#include "platform/filenames/filenames.h"
#include "platform/filenames/fileurl.h"
#include "platform/filenames/ownfiles.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <sys/stat.h>

namespace ui {

namespace {

// Asks the desktop's file manager over D-Bus to show the properties of one item. A request goes
// out only if the item exists and the bus is connected and knows a provider of the service. The
// bus connection is made on first use, unless one was given, and is then kept for later requests.
constexpr char kService[] = "org.freedesktop.FileManager1";
constexpr char kPath[] = "/org/freedesktop/FileManager1";
constexpr char kInterface[] = "org.freedesktop.FileManager1";

} // namespace

QString fileUri(const QString &path)
{
    // The encoded URL is pure ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(filenames::fileUrl(filenames::absolutePath(path)).toEncoded());
}

FileManagerProperties::FileManagerProperties() = default;

FileManagerProperties::FileManagerProperties(QDBusConnection bus) : m_bus(std::move(bus)) {}

bool FileManagerProperties::fileManagerAnswers(QDBusConnection &bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QString::fromLatin1(kService);
    if (bus.interface()->isServiceRegistered(service))
        return true;
    // A file manager that is not running still counts if the bus can start it on demand.
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

bool FileManagerProperties::show(const QString &path)
{
    const std::optional<QByteArray> bytes = filenames::toBytes(path);
    struct stat st{};
    // lstat does not follow links, so a link whose target is gone still has properties to show.
    if (!bytes || ::lstat(bytes->constData(), &st) != 0)
        return false;
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    if (!fileManagerAnswers(*m_bus))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface),
                                                       QStringLiteral("ShowItemProperties"));
    // The method takes a list of URIs and a startup id, which is left empty.
    call << QStringList{fileUri(path)} << QString();
    // The window is the file manager's own: nothing waits for it.
    return m_bus->send(call);
}

} // namespace ui
