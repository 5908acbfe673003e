// SPDX-License-Identifier: MIT
#pragma once
// Paper sizes as printer settings number them, and the media names that
// printers on this desktop know them by.

#include <QString>

#include <optional>
#include <span>

namespace brantel {

// The paper code for a size given by its length and width.
inline constexpr qint32 kUserPaperSize = 256;

// A paper code, the media name it is stored as and the sheet's size as the
// code gives it (a "rotated" or "transverse" code names the same sheet fed
// the other way; the media is the sheet's).
struct Paper {
    qint32 code;
    const char *media;
    double widthMm;
    double lengthMm;
};

// Every paper code, 1 to 118 (48 and 49 are reserved).
std::span<const Paper> paperTable();

// The media name of a paper code ("A4" for 9); nullopt for a code without one.
std::optional<QString> mediaOfPaper(qint32 code);

// A user size of `length` × `width` tenths of a millimetre as a custom
// media name ("Custom.210x297mm"); nullopt when either is not positive.
std::optional<QString> customMedia(qint32 length, qint32 width);

} // namespace brantel
