// SPDX-License-Identifier: MIT
// The start folder chosen by OpenMode, and the desktop that stands for the
// folder tree's root.

#include "main/window/startfolder.h"

#include <gtest/gtest.h>

namespace sketra {
namespace {

TEST(StartFolder, OpenModeChoosesTheFolderTheRootOrNothing)
{
    using K = StartFolder::Kind;
    const QString desk = "/home/u/Desktop";
    struct Case {
        int mode;
        QString last, fixed;
        StartFolder expected;
    };
    const Case cases[] = {
        {0, "/d/a/", "/d/b/", {K::Folder, "/d/a/"}},
        {2, "/d/a/", "/d/b/", {K::Folder, "/d/b/"}},
        {1, "/d/a/", "/d/b/", {K::Root, {}}},
        // The desktop itself, however it is written, opens the root.
        {0, "/home/u/Desktop", "", {K::Root, {}}},
        {0, "/home/u/Desktop/", "", {K::Root, {}}},
        {0, "/HOME/U/DESKTOP", "", {K::Root, {}}},
        {0, "/home/u/desktop\\", "", {K::Root, {}}},
        {2, "", "/Home/U/Desktop/", {K::Root, {}}},
        // A folder below the desktop is a folder of its own.
        {0, "/home/u/Desktop/x/", "", {K::Folder, "/home/u/Desktop/x/"}},
        // Any other mode leaves the tree as it is.
        {3, "/d/a/", "/d/b/", {K::Keep, {}}},
        {-1, "/d/a/", "/d/b/", {K::Keep, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.last.toStdString() + " " + c.fixed.toStdString());
        const StartFolder got = chooseStartFolder(StartFolderMode(c.mode), c.last, c.fixed, desk);
        EXPECT_EQ(int(got.kind), int(c.expected.kind));
        EXPECT_EQ(got.folder, c.expected.folder);
    }
}

} // namespace
} // namespace sketra
