// SPDX-License-Identifier: MIT
// Constructors spread over lines: the variable on the next line, and the
// name on the next line.
bool hole(const QString &path)
{
    QFile
        file(path);
    QSaveFile out(
        path + ".new");
    return file.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
}
