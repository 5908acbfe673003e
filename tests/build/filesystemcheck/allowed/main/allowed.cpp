// SPDX-License-Identifier: MIT
// What the check lets pass: a QFile as an open device, and QDir's members
// that work on text or on the process only. (A QFileInfo in a comment is
// no use of it.)
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool allowed(const QString &path, QFile &device)
{
    QFile file;
    auto shared = std::make_shared<QFile>();
    const QString clean = QDir::cleanPath(QDir::currentPath() + u'/' + path) + QDir::homePath();
    return filenames::openForReading(clean, file) && device.isOpen();
}
