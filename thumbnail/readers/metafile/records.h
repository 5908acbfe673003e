// SPDX-License-Identifier: MIT
#pragma once
// The metafile records the player draws, by their function number. Each
// record is a 32-bit size in 16-bit words (the size itself included), the
// 16-bit function, then its parameters, 16-bit words unless said otherwise,
// in the order the file stores them (the reverse of the call's).
//
// Records not named here are passed over; so are the ones marked "kept"
// beyond keeping their place in the object table.

#include <QtGlobal>

namespace thumbnail::metafile {

enum Function : quint16 {
    // end
    Eof = 0x0000,              // —
    // state
    SaveDc = 0x001E,           // —
    RestoreDc = 0x0127,        // which (negative: that many back)
    SetBkColor = 0x0201,       // colour (32 bits: red, green, blue, 0)
    SetBkMode = 0x0102,        // mode (1 transparent, 2 opaque)
    SetMapMode = 0x0103,       // mode (1 text, 7 isotropic, 8 anisotropic)
    SetPolyFillMode = 0x0106,  // mode (1 alternate, 2 winding)
    SetTextColor = 0x0209,     // colour
    SetTextAlign = 0x012E,     // flags (see player.cpp)
    SetWindowOrg = 0x020B,     // y, x
    SetWindowExt = 0x020C,     // y, x
    SetViewportOrg = 0x020D,   // y, x
    SetViewportExt = 0x020E,   // y, x
    OffsetWindowOrg = 0x020F,  // dy, dx
    ScaleWindowExt = 0x0410,   // y divisor, y factor, x divisor, x factor
    IntersectClipRect = 0x0416, // bottom, right, top, left
    // objects
    CreatePenIndirect = 0x02FA,   // style, width x, width y, colour
    CreateBrushIndirect = 0x02FC, // style, colour, hatch
    CreateFontIndirect = 0x02FB,  // height, width, escapement, orientation,
                                  // weight, then bytes: italic, underline,
                                  // strike-out, character set, 4 more;
                                  // face name (32 bytes)
    DibCreatePatternBrush = 0x0142, // style, colour use, packed bitmap
    CreatePalette = 0x00F7,       // kept
    CreatePatternBrush = 0x01F9,  // kept
    CreateRegion = 0x06FF,        // kept
    SelectObject = 0x012D,        // index
    DeleteObject = 0x01F0,        // index
    // drawing
    MoveTo = 0x0214,           // y, x
    LineTo = 0x0213,           // y, x
    Rectangle = 0x041B,        // bottom, right, top, left
    RoundRect = 0x061C,        // corner height, corner width, bottom, right, top, left
    Ellipse = 0x0418,          // bottom, right, top, left
    Arc = 0x0817,              // end y, end x, start y, start x, bottom, right, top, left
    Pie = 0x081A,              // as Arc
    Chord = 0x0830,            // as Arc
    Polygon = 0x0324,          // count, count × (x, y)
    Polyline = 0x0325,         // count, count × (x, y)
    PolyPolygon = 0x0538,      // polygons, a count each, all the points
    SetPixel = 0x041F,         // colour, y, x
    PatBlt = 0x061D,           // operation (32 bits), height, width, y, x
    TextOut = 0x0521,          // count, text (padded to even), y, x
    ExtTextOut = 0x0A32,       // y, x, count, options, [rectangle], text, [widths]
    DibBitBlt = 0x0940,        // operation (32 bits), source y, x, height, width,
                               // y, x, packed bitmap
    DibStretchBlt = 0x0B41,    // operation (32 bits), source height, width, y, x,
                               // height, width, y, x, packed bitmap
    StretchDib = 0x0F43,       // operation (32 bits), colour use, source height,
                               // width, y, x, height, width, y, x, packed bitmap
};

} // namespace thumbnail::metafile
