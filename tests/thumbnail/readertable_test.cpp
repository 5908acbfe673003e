// SPDX-License-Identifier: MIT
// Which files go to which reader.

#include "thumbnail/readertable.h"

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;

// Checks how a file extension is mapped to a row of the reader table. The first test looks rows up
// through readerFor and compares their description and coder; the second holds drawing extensions
// against isSupportedPicture; the third pins the fallback row that unmatched extensions reach.
TEST(ReaderTable, ExtensionsChooseTheirReaderInAnyCase)
{
    struct Case {
        const char *extension;
        const char *what;
        const char *coder;
    };
    // The empty string and "jp", a mere prefix of "jpg", must both fall through to the icon, so a
    // lookup that matches parts of an extension fails here.
    const std::vector<Case> cases = {
        {"dwg", "DWG preview picture", nullptr}, {"DWG", "DWG preview picture", nullptr},
        {"cdr", "CorelDRAW preview", nullptr},   {"CDR", "CorelDRAW preview", nullptr},
        {"wmf", "Windows metafile", nullptr},    {"WMF", "Windows metafile", nullptr},
        {"dgn", "MicroStation drawing", nullptr}, {"Dgn", "MicroStation drawing", nullptr},
        {"jpg", "JPEG picture", "JPEG"},          {"JPEG", "JPEG picture", "JPEG"},
        {"Jif", "JPEG picture", "JPEG"},          {"gif", "GIF picture", "GIF"},
        {"tif", "TIFF picture", "TIFF"},          {"TIFF", "TIFF picture", "TIFF"},
        {"png", "PNG picture", "PNG"},            {"pcx", "PC Paintbrush picture", "PCX"},
        {"ras", "Sun raster picture", "SUN"},     {"dib", "BMP picture", "BMP"},
        {"xyz", "file-type icon", nullptr},       {"dxf", "file-type icon", nullptr},
        {"", "file-type icon", nullptr},          {"jp", "file-type icon", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extension);
        const ReaderRow &row = readerFor(QString::fromLatin1(c.extension));
        EXPECT_STREQ(row.what, c.what);
        // EXPECT_STREQ takes null pointers and holds nullptr equal only to nullptr, so an empty
        // coder name would fail the rows that expect none.
        EXPECT_STREQ(row.coder, c.coder);
    }
}

// Drawings have readers of their own: never the picture converter's.
TEST(ReaderTable, DrawingsAreNoPictures)
{
    for (const char *ext : {"dwg", "wmf", "cdr", "dgn", "DGN"}) {
        SCOPED_TRACE(ext);
        EXPECT_NE(readerFor(QString::fromLatin1(ext)).read, nullptr);
        EXPECT_FALSE(isSupportedPicture(QString::fromLatin1(ext)));
    }
}

TEST(ReaderTable, TheIconComesLastAndTakesEverything)
{
    const auto table = readerTable();
    // Addresses are compared, not contents: the table's last element must be the very object
    // iconRow returns, so a table holding copies would fail.
    EXPECT_EQ(&table.back(), &iconRow());
    EXPECT_STREQ(iconRow().extensions, "*");
    EXPECT_NE(iconRow().read, nullptr);
}

} // namespace
