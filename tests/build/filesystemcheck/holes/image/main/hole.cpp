// SPDX-License-Identifier: MIT
// A picture read by its name.
QImage hole(const QString &path)
{
    return QImage(path);
}
