// SPDX-License-Identifier: MIT
// A picture reader made on a name.
QImage hole(const QString &path)
{
    QImageReader reader(path);
    return reader.read();
}
