// SPDX-License-Identifier: MIT
#pragma once
// The desktop's properties window of a file or folder, as the file manager
// shows it. Behind an interface, so that tests never reach the real desktop.

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace ui {

class ItemProperties {
public:
    virtual ~ItemProperties() = default;
    // Asks for the window and returns at once, without showing anything of
    // its own; false when nobody could be asked (no such file, no file
    // manager that answers).
    virtual bool show(const QString &path) = 0;
};

// The freedesktop file manager interface on a D-Bus bus:
// org.freedesktop.FileManager1.ShowItemProperties with the item's URI.
class FileManagerProperties final : public ItemProperties {
public:
    // The session bus, connected at the first request only.
    FileManagerProperties();
    explicit FileManagerProperties(QDBusConnection bus);
    bool show(const QString &path) override;

private:
    // True when a file manager is running on the bus or can be started by it.
    bool fileManagerAnswers(QDBusConnection &bus);
    std::optional<QDBusConnection> m_bus;
};

// "file://" and the absolute name, every byte outside the unreserved
// characters and "/" percent-encoded, so that a name whose bytes are not
// UTF-8 keeps them. Nothing for a text that cannot name a file.
QString fileUri(const QString &path);

} // namespace ui
