// SPDX-License-Identifier: MIT
// A player that reaches its file through Qt's own names.
bool playable(const QString &path)
{
    return QFileInfo(path).isFile();
}
