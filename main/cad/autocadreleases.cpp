// SPDX-License-Identifier: MIT
#include "main/cad/autocadreleases.h"

#include <iterator>

namespace sketra::cad {

namespace {

// clang-format off
constexpr AutoCadRelease Releases[] = {
    // release  suffix   code    caption          insert  main window
    {14,        "14",    "140",  "AutoCAD R14",   false,  true},
    {2000,      "15",    "150",  "AutoCAD 2000",  true,   true},
    {2002,      "15.1",  "151",  "AutoCAD 2002",  true,   true},
    {2004,      "16",    "160",  "AutoCAD 2004",  true,   true},
    {2005,      "16.1",  "161",  "AutoCAD 2005",  true,   true},
    {2006,      "16.2",  "162",  "AutoCAD 2006",  true,   true},
    {2007,      "17",    "170",  "AutoCAD 2007",  true,   true},
    {2008,      "17.1",  "171",  "AutoCAD 2008",  true,   false},
    {2009,      "17.2",  "172",  "AutoCAD 2009",  true,   false},
};
// clang-format on

constexpr bool oldestFirst()
{
    // Equal neighbours fail too, so each release number stands in the table once and findRelease
    // has at most one match.
    for (size_t i = 1; i < std::size(Releases); ++i)
        if (Releases[i - 1].release >= Releases[i].release)
            return false;
    return true;
}
// Checked while compiling: a row added out of order or twice stops the build.
static_assert(oldestFirst(), "the releases stand oldest first");

} // namespace

std::span<const AutoCadRelease> autoCadReleases()
{
    // A view of the constant table, valid for the whole run of the program; nothing is copied.
    return Releases;
}

const AutoCadRelease *findRelease(int release)
{
    // The pointer given back leads into the static table, so callers must not free it and may keep
    // it.
    for (const AutoCadRelease &r : Releases)
        if (r.release == release)
            return &r;
    return nullptr;
}

bool offeredBy(const AutoCadRelease &release, AutoCadHost host)
{
    // The viewer is answered without a look at the row; for the main window the row's flag
    // decides. So 2007 is offered by both, 2008 by the viewer only.
    return host == AutoCadHost::Viewer || release.mainWindow;
}

QString automationClass(const AutoCadRelease &release)
{
    // The suffix is taken from the row because it does not follow from the year by a fixed step:
    // 2004 has "16", 2005 "16.1" and 2007 "17".
    return QStringLiteral("AutoCAD.Application.") + QLatin1String(release.suffix);
}

QString keyName(const AutoCadRelease &release)
{
    return QString::number(release.release);
}

} // namespace sketra::cad
