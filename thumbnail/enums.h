// SPDX-License-Identifier: MIT
#pragma once
// The enumerations of the type library THUMBNAILLib. Each is one table of
// items with the help strings the library gives its clients; the C++ enums
// are what the members take.

#include "platform/com/guid.h"

#include <span>

namespace thumbnail {

// PICOUTFORMATENUM: the format an image is written in.
enum class PicOutFormat : qint32 { BMP = 0, DIB, GIF, JPG, JPEG, PCX, PNG, PPM, PSD, TGA, TIF, TIFF };
// ICONSIZEENUM: 32 × 32 or 16 × 16.
enum class IconSize : qint32 { LargeIcon = 0, SmallIcon = 1 };
// ERRORLEVEL: how bad the last error was.
enum class ErrorLevel : qint32 { Deadliness = -1, NoDeadliness = 1 };
// ERRORCODE: the codes of the errors the control raises.
enum class ErrorCode : qint32 {
    GetTmpFile0 = 90000,
    DelTmpFile0 = 200000,
    NoFile0 = 300000,
    NoFile1 = 300001,
    NoFile2 = 300002,
};

struct EnumItem {
    const char *name;
    qint32 value;
    const char16_t *help;
};

struct EnumDescription {
    const char *name;
    com::Guid guid;
    const char16_t *help; // may be empty
    std::span<const EnumItem> items;
};

// In the type library's order: PICINFORMATENUM, PICOUTFORMATENUM,
// ICONSIZEENUM, ERRORLEVEL, ERRORCODE.
std::span<const EnumDescription> enumerations();

// PICOUTFORMATENUM's items, by value.
std::span<const EnumItem> outputFormats();

} // namespace thumbnail
