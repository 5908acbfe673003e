// SPDX-License-Identifier: MIT
#include "readertable.h"

#include "thumbnail/readers/cdr/cdr.h"
#include "thumbnail/readers/dgn/dgn.h"
#include "thumbnail/readers/dwg/dwg.h"
#include "thumbnail/readers/icon/fileicon.h"
#include "thumbnail/readers/metafile/metafile.h"
#include "thumbnail/readers/raster/raster.h"

#include <QLatin1StringView>

namespace thumbnail {

namespace {

// clang-format off
//  extensions              what                          reader                     coder
constexpr ReaderRow rows[] = {
    {"dwg",                 "DWG preview picture",        &dwg::readThumbnail,       nullptr},
    {"wmf",                 "Windows metafile",           &metafile::readThumbnail,  nullptr},
    {"cdr",                 "CorelDRAW preview",          &cdr::readThumbnail,       nullptr},
    {"dgn",                 "MicroStation drawing",       &dgn::readThumbnail,       nullptr},
    // Pictures: the coder is the one the extension names, nothing else.
    // ".dib" and ".rle" files on disk are BMP files with their file header.
    {"bmp;dib;rle",         "BMP picture",                &raster::readThumbnail,    "BMP"},
    {"gif",                 "GIF picture",                &raster::readThumbnail,    "GIF"},
    {"jpg;jpeg;jpe;jif",    "JPEG picture",               &raster::readThumbnail,    "JPEG"},
    {"tif;tiff",            "TIFF picture",               &raster::readThumbnail,    "TIFF"},
    {"ico",                 "Windows icon",               &raster::readThumbnail,    "ICO"},
    {"png",                 "PNG picture",                &raster::readThumbnail,    "PNG"},
    {"tga",                 "Targa picture",              &raster::readThumbnail,    "TGA"},
    {"psd",                 "Photoshop picture",          &raster::readThumbnail,    "PSD"},
    {"ppm",                 "portable pixmap",            &raster::readThumbnail,    "PPM"},
    {"pcx",                 "PC Paintbrush picture",      &raster::readThumbnail,    "PCX"},
    {"ras",                 "Sun raster picture",         &raster::readThumbnail,    "SUN"},
    {"dcx",                 "multi-page PCX picture",     &raster::readThumbnail,    "DCX"},
    {"pcd",                 "Photo CD picture",           &raster::readThumbnail,    "PCD"},
    {"mac",                 "MacPaint picture",           &raster::readThumbnail,    "MAC"},
    // Last: everything else, and everything the rows above could not draw.
    {"*",                   "file-type icon",             &icon::readThumbnail,      nullptr},
};
// clang-format on

bool names(const ReaderRow &row, QStringView extension)
{
    // The wildcard is tested before the empty extension, so a file without an extension passes
    // over the other rows and still lands on the "*" row.
    const QLatin1StringView list(row.extensions);
    if (list == QLatin1StringView("*"))
        return true;
    if (extension.isEmpty())
        return false;
    // Whole parts are compared, not prefixes: "JPE" matches the "jpe" in "jpg;jpeg;jpe;jif", while
    // "jp" matches nothing there.
    for (const auto part : list.tokenize(u';'))
        if (part.compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// The span and the row references handed out below point into a constexpr array at namespace
// scope, so callers may keep them for the life of the program.
std::span<const ReaderRow> readerTable() { return rows; }

// Relies on the icon row being the last one. A row added after it would be returned here instead,
// and readerFor would never reach that row, because "*" has already matched.
const ReaderRow &iconRow() { return rows[std::size(rows) - 1]; }

// The first match wins, so an extension listed in two rows gets the earlier reader. "TIFF" fails
// on each row down to "tif;tiff" and returns that one, with its coder "TIFF".
const ReaderRow &readerFor(QStringView extension)
{
    for (const ReaderRow &row : rows)
        if (names(row, extension))
            return row;
    return iconRow();
}

bool isSupportedPicture(QStringView extension)
{
    // Decided by the reader function, not by the coder: a new row that uses the raster reader
    // counts as a picture without a change here, while "dwg", "wmf" and unknown extensions do not.
    return readerFor(extension).read == &raster::readThumbnail;
}

} // namespace thumbnail
