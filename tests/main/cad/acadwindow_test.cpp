// SPDX-License-Identifier: MIT
// Finding AutoCAD's main window among the top-level windows by caption.

#include "main/cad/acadwindow.h"

#include <gtest/gtest.h>

namespace {

// Feeds lists of window ids and captions to AcadWindowSearch and compares the window and release
// it settles on. The list order stands for the order of enumeration, which decides between windows
// of the same release. A result of zero for both means that no caption matched.
struct Window {
    quint32 id;
    QString caption;
};

struct Found {
    quint32 window;
    qint16 release;
    friend bool operator==(const Found &, const Found &) = default;
    // Lets a failed EXPECT_EQ print the window and release.
    friend std::ostream &operator<<(std::ostream &os, const Found &f)
    {
        return os << "window " << f.window << " release " << f.release;
    }
};

Found search(const std::vector<Window> &windows)
{
    sketra::cad::AcadWindowSearch s;
    // The callback has to return true even after a match, since a newer release may still follow.
    for (const Window &w : windows)
        EXPECT_TRUE(s.EnumAutoCADProc(w.id, w.caption));
    return {s.AcadWindow, s.AcadWindowRelease};
}

TEST(AcadWindow, TheNewestReleasesWindowWins)
{
    // In the fourth row 2004 is taken first, 2006 replaces it, and the plain "AutoCAD - " caption,
    // counted as 14, does not displace 2006. Captions with 2003 or 2010 match nothing.
    const struct {
        std::vector<Window> windows;
        Found found;
    } cases[] = {
        {{}, {0, 0}},
        {{{1, "Terminal"}, {2, "autocad 2006 - [a.dwg]"}, {3, "AutoCAD2006"}}, {0, 0}},
        {{{1, "AutoCAD - [a.dwg]"}}, {1, 14}},
        {{{1, "AutoCAD 2004 - [a.dwg]"}, {2, "AutoCAD 2006 - [b.dwg]"}, {3, "AutoCAD - [c.dwg]"}}, {2, 2006}},
        {{{2, "AutoCAD 2006 - [b.dwg]"}, {1, "AutoCAD 2004 - [a.dwg]"}}, {2, 2006}},
        // Of one release from 2000 on the last window wins, of R14 the first.
        {{{1, "AutoCAD 2004 - [a.dwg]"}, {2, "AutoCAD 2004 - [b.dwg]"}}, {2, 2004}},
        {{{1, "AutoCAD - [a.dwg]"}, {2, "AutoCAD - [b.dwg]"}}, {1, 14}},
        {{{1, "AutoCAD 2009"}}, {1, 2009}},
        {{{1, "AutoCAD 2003 - [a.dwg]"}, {2, "AutoCAD 2010 - [a.dwg]"}}, {0, 0}},
        {{{1, "AutoCAD 2000i - [a.dwg]"}}, {1, 2000}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(search(c.windows), c.found);
}

} // namespace
