// SPDX-License-Identifier: MIT
// What a file is by its name: the one answer to "is this a drawing".

#include "platform/filenames/filetype.h"

#include "platform/filenames/filenames.h"

#include <gtest/gtest.h>

namespace {

TEST(FileType, ADrawingIsANameEndingInDwgInAnyCase)
{
    struct Case { QString path; bool drawing; const char *extension; };
    const Case cases[] = {
        {"/d/a.dwg", true, "DWG"},
        {"/d/A.DWG", true, "DWG"},
        {"/d/a.Dwg", true, "DWG"},
        {"/d/.dwg", true, "DWG"},                 // a hidden file is named by its extension too
        {"/d/a.dwg.bak", false, "BAK"},
        {"/d/a.dwgx", false, "DWGX"},
        {"/d/a.dxf", false, "DXF"},
        {"/d.dwg/readme", false, ""},             // dots in folder names do not count
        {"/d/a\\b.dwg", true, "DWG"},             // "\" is part of the name, not a separator
        {"/d/x.dwg\\", false, "DWG\\"},
        {"/d/a.", false, ""},
        {"", false, ""},
        // A GBK name keeps its bytes; its extension is still read.
        {filenames::toText("/d/\xD6\xD0\xB9\xFA.DWG"), true, "DWG"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(filenames::isDwgName(c.path), c.drawing);
        EXPECT_EQ(filenames::upperExtension(c.path), QString::fromLatin1(c.extension));
    }
}

} // namespace
