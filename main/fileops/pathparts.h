#pragma once
// A file's path in its two parts. Only "/" separates them: on this system
// a backslash is a character that a name may hold.

#include <QString>

namespace sketra::fileops {

// The folder with its trailing "/"; empty for a bare name.
inline QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

// The name after the last "/".
inline QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace sketra::fileops
