// SPDX-License-Identifier: MIT
// The file masks: whole names without case, on text and on a name's bytes.

#include "platform/filenames/namepattern.h"

#include "rawnames.h"

#include <gtest/gtest.h>

namespace {

using filenames::NamePattern;
using sketra::test::kGbkTest;

TEST(NamePattern, MasksMatchWholeNamesWithoutCase)
{
    struct Case {
        const char *pattern;
        const char *name;
        bool matches;
    };
    const Case cases[] = {
        {"*.dwg", "A-01.DWG", true},
        {"*.dwg", ".dwg", true},
        {"*.dwg", "a.dwg.bak", false},
        {"*.dwg", "adwg", false},
        {"*.*", "noext", true},
        {"*", ".hidden", true},
        {" *.png ; *.dwg", "x.DWG", true},
        {"*.d?g", "x.dxg", true},
        {"a?c.*", "ABC.txt", true},
        {"a?c.*", "abbc.txt", false},
        {"[ab]*.png", "b1.png", true},
        {"[ab]*.png", "c1.png", false},
        {"图*.dwg", "图纸.DWG", true},
        {"", "a.dwg", false},
        {";;", "a.dwg", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        const NamePattern p(QString::fromUtf8(c.pattern));
        EXPECT_EQ(p.matches(QString::fromUtf8(c.name)), c.matches);
        EXPECT_EQ(p.matchesBytes(c.name), c.matches);
    }
    // A name that is not UTF-8 is matched on its bytes as well.
    EXPECT_TRUE(NamePattern("*.dwg").matchesBytes(kGbkTest + ".DWG"));
    EXPECT_TRUE(NamePattern("*.d?g").matchesBytes(kGbkTest + ".dwg"));
    EXPECT_FALSE(NamePattern("*.dxf;*.png").matchesBytes(kGbkTest + ".dwg"));
}

} // namespace
