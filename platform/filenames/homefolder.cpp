// SPDX-License-Identifier: MIT
#include "homefolder.h"

#include "filenames.h"

#include <QByteArray>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace filenames {

namespace {

// Finds the home folder as bytes, from HOME first and the password database second, and makes it
// text only at the end.
QByteArray passwordHome()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    // A user without an entry gives a return of 0 with `found` left null.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    // The entry's strings lie in `buffer`, so the folder is copied out before that goes.
    return QByteArray(found->pw_dir);
}

} // namespace

QString homeFolder()
{
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty())
        home = passwordHome();
    while (home.size() > 1 && home.endsWith('/'))
        home.chop(1);
    return home.isEmpty() ? QStringLiteral("/") : toText(home);
}

} // namespace filenames
