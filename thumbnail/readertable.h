// SPDX-License-Identifier: MIT
#pragma once
// Which reader draws which file: one table, by extension, tried in order,
// with the file type's icon as the last row for everything else.

#include "thumbnail/readers/reader.h"

#include <QStringView>

#include <span>

namespace thumbnail {

struct ReaderRow {
    const char *extensions; // ";"-separated, lower case; "*" names every file
    const char *what;
    ReadFunction read;      // draws the file, or says it could not
    const char *coder;      // handed to the reader: a picture's coder
};

std::span<const ReaderRow> readerTable();

// The first row naming the extension (without its dot, any case); the icon
// row when none does.
const ReaderRow &readerFor(QStringView extension);

// The last row: the file type's icon.
const ReaderRow &iconRow();

// True when the extension is one of the pictures the converter decodes.
bool isSupportedPicture(QStringView extension);

} // namespace thumbnail
