// SPDX-License-Identifier: MIT
// A picture box that reads a picture by its name.
QImage picture(const QString &path)
{
    QImageReader reader(path, "png");
    return reader.read();
}
