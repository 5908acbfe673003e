// SPDX-License-Identifier: MIT
#include "enums.h"

namespace thumbnail {

namespace {

// clang-format off
//                                    name          value help string
constexpr EnumItem inputKinds[] = {
    {"DWGFORMAT",  0,  u"AutoCAD Fromat"},
    {"WMFFORMAT",  1,  u"Windows元文件 Fromat"},
    {"DGNFORMAT",  2,  u"MicroStation Fromat"},
    {"CDRFORMAT",  3,  u"CorelDRAW Fromat"},
    {"BMPFORMAT",  4,  u"Windows 位图 Fromat"},
    {"GIFFORMAT",  5,  u"gif Fromat"},
    {"JPGFORMAT",  6,  u"jpg Fromat"},
    {"TIFFORMAT",  7,  u"Tagged Image File Format"},
    {"ICOFORMAT",  8,  u"ico Fromat"},
    {"DIBFORMAT",  9,  u"Windows 位图 Fromat"},
    {"PNGFORMAT",  10, u"压缩图像格式 Fromat"},
    {"TGAFORMAT",  11, u"Truevision Targa image"},
    {"PSDFORMAT",  12, u"Adobe Photoshop bitmap"},
    {"TIFFFORMAT", 13, u"Tagged Image File Format"},
    {"PPMFORMAT",  14, u"Portable pixmap format"},
    {"PCXFORMAT",  15, u"ZSoft IBM PC Paintbrush"},
    {"JPEGFORMAT", 16, u"Joint Photographic Experts Group JFIF format"},
    {"RASFORMAT",  17, u"SUN 光栅文件图像"},
    {"RLEFORMAT",  18, u"rle Fromat"},
    {"JPEFORMAT",  19, u"jpe Fromat"},
    {"JIFFORMAT",  20, u"jif Fromat"},
    {"DCXFORMAT",  21, u"dcx Fromat"},
    {"PCDFORMAT",  22, u"pcd Fromat"},
    {"MACFORMAT",  23, u"mac Fromat"},
};

// The item names double as the names handed to the picture converter.
constexpr EnumItem outputKinds[] = {
    {"BMP",  0,  u"Windows 位图 Fromat"},
    {"DIB",  1,  u"Windows 位图 Fromat"},
    {"GIF",  2,  u"gif Fromat"},
    {"JPG",  3,  u"jpg Fromat"},
    {"JPEG", 4,  u"Joint Photographic Experts Group JFIF format"},
    {"PCX",  5,  u"ZSoft IBM PC Paintbrush"},
    {"PNG",  6,  u"压缩图像格式 Fromat"},
    {"PPM",  7,  u"Portable pixmap format"},
    {"PSD",  8,  u"Adobe Photoshop bitmap"},
    {"TGA",  9,  u"Truevision Targa image"},
    {"TIF",  10, u"Tagged Image File Format"},
    {"TIFF", 11, u"Tagged Image File Format"},
};

// IconSize in enums.h repeats these two values and nothing checks one against the other, so change
// both together.
constexpr EnumItem iconSizes[] = {
    {"LargeIcon", 0, u"大图标"},
    {"SmallIcon", 1, u"小图标"},
};

// Neither level is 0, the value LastError starts with and returns to once its level is taken, so a
// 0 read there means that no level was waiting.
constexpr EnumItem errorLevels[] = {
    {"MFCSERVER_E_DEADLINESS",   -1, u"致命性错误"},
    {"MFCSERVER_E_NODEADLINESS", 1,  u"非致命性错误"},
};

// The numbers are those of ErrorCode, which thumbError ORs into 0x80040000: 300001 is 0x493E1 and
// reaches the client as 0x800493E1.
constexpr EnumItem errorCodes[] = {
    {"THUMBNAIL_GETTMPFILE_0", 90000,  u"取得临时文件失败"},
    {"THUMBNAIL_DELTMPFILE_0", 200000, u"删除临时文件失败"},
    {"THUMBNAIL_NOFILE_0",     300000, u"文件不存在"},
    {"THUMBNAIL_NOFILE_1",     300001, u"输入文件为空"},
    {"THUMBNAIL_NOFILE_2",     300002, u"输出文件为空"},
};

// Each row's span takes its length from the array it names, so an item added to a table shows up
// here with no count to update.
constexpr EnumDescription all[] = {
    {"PICINFORMATENUM",  com::guid("{8E444F27-2BC4-4F82-AD32-0A78BD07B4D8}"), u"",                 inputKinds},
    {"PICOUTFORMATENUM", com::guid("{E84A0699-BDCF-4822-8EAB-5B99CBE0CAAE}"), u"",                 outputKinds},
    {"ICONSIZEENUM",     com::guid("{D4839FE9-9414-4E18-BDE7-FFDDB63EC27B}"), u"",                 iconSizes},
    {"ERRORLEVEL",       com::guid("{4D1EBF6C-7250-40C3-803E-73483B61572D}"), u"Track Error Level", errorLevels},
    {"ERRORCODE",        com::guid("{0E4FEBAB-63C8-4B55-9E8A-318EF221BF42}"), u"Track Error Code",  errorCodes},
};
// clang-format on

} // namespace

// The view is of constant data that lives as long as the program, so callers may keep it and the
// spans within it.
std::span<const EnumDescription> enumerations() { return all; }

// In this table each item's position equals its value, 0 to 11: entry 6 is PNG with value 6. Keep
// it free of gaps and in order, as the header promises the items by value.
std::span<const EnumItem> outputFormats() { return outputKinds; }

} // namespace thumbnail
