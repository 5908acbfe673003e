// SPDX-License-Identifier: MIT
// The releases of AutoCAD: class names, codes, and which window offers
// which of them for opening and for insertion.

#include "main/cad/autocadreleases.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace sketra::cad {
namespace {

// Holds the table from autoCadReleases against a full copy of what it should contain, row by row.
// Rows are matched by position, so the order of the releases is fixed along with their contents.
// R14 is the one release not offered for insertion, and 2008 and 2009 are the ones the main window
// does not have.
TEST(AutoCadReleases, ClassNamesCodesAndWhereEachIsOffered)
{
    struct Case {
        qint16 release;
        const char *className;
        const char *code;
        const char *caption;
        bool insert;
        bool mainWindow;
    };
    // clang-format off
    const Case cases[] = {
        {14,   "AutoCAD.Application.14",   "140", "AutoCAD R14",  false, true},
        {2000, "AutoCAD.Application.15",   "150", "AutoCAD 2000", true,  true},
        {2002, "AutoCAD.Application.15.1", "151", "AutoCAD 2002", true,  true},
        {2004, "AutoCAD.Application.16",   "160", "AutoCAD 2004", true,  true},
        {2005, "AutoCAD.Application.16.1", "161", "AutoCAD 2005", true,  true},
        {2006, "AutoCAD.Application.16.2", "162", "AutoCAD 2006", true,  true},
        {2007, "AutoCAD.Application.17",   "170", "AutoCAD 2007", true,  true},
        {2008, "AutoCAD.Application.17.1", "171", "AutoCAD 2008", true,  false},
        {2009, "AutoCAD.Application.17.2", "172", "AutoCAD 2009", true,  false},
    };
    // clang-format on
    const std::span<const AutoCadRelease> releases = autoCadReleases();
    // Has to stop the test on a mismatch, because the loop indexes cases by the size of releases.
    ASSERT_EQ(releases.size(), std::size(cases));
    for (size_t i = 0; i < releases.size(); ++i) {
        const Case &c = cases[i];
        const AutoCadRelease &r = releases[i];
        SCOPED_TRACE(c.release);
        EXPECT_EQ(r.release, c.release);
        EXPECT_EQ(automationClass(r), c.className);
        // Compares the characters; EXPECT_EQ on two C strings would compare addresses.
        EXPECT_STREQ(r.code, c.code);
        EXPECT_STREQ(r.caption, c.caption);
        EXPECT_EQ(r.insert, c.insert);
        EXPECT_EQ(r.mainWindow, c.mainWindow);
        // The key part is the bare number, so R14 gives "14" and not "R14".
        EXPECT_EQ(keyName(r), QString::number(c.release));
    }
}

} // namespace
} // namespace sketra::cad
