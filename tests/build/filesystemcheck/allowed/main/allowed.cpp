// SPDX-License-Identifier: MIT
// What the check lets pass: a QFile as an open device, and QDir's members
// that work on text or on the process only; the pictures' constructors on
// nothing, a device, sizes, data or a resource; functions that return a
// picture. (A QFileInfo in a comment is no use of it,
/* nor is a QImage(path) in a block comment
   over two lines. */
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

QImage readPicture(const QString &path);
QImage (*decode)(QByteArrayView bytes, const char *coder);

QImage pictures(QBuffer &buffer, const uchar *rows, QSize size, int w, int h)
{
    QImageReader reader(&buffer, "png");
    QImage none;
    QImage empty = QImage();
    QImage sized(size, QImage::Format_RGB32);
    QImage measured(w, h, QImage::Format_RGB32);
    QImage wrapped(rows, w, h, w * 4, QImage::Format_RGB32);
    const QPixmap scaled = QPixmap(size * 2);
    const QPixmap icon(":/icons/sketra.png");
    QPixmap square(64, 64);
    return reader.read();
}
