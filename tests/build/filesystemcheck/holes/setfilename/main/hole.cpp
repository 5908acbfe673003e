// SPDX-License-Identifier: MIT
// A QFile made without a name, then given one.
bool hole(const QString &path)
{
    QFile file;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
}
