// SPDX-License-Identifier: MIT
#pragma once
// The main window's layout sizes. They are kept in twips (1/1440 inch), the
// unit the settings store them in (PreWidth), and turned into pixels at the
// screen's resolution when they reach a widget.

#include <cmath>

namespace sketra::layout {

inline constexpr int MinWindowWidth = 9000;   // smallest outer width of the main window
inline constexpr int MinWindowHeight = 6300;  // smallest outer height
inline constexpr int PreviewHeight = 4600;    // preview pane while the preview is on
inline constexpr int PreviewOff = 0;          // … and while it is off
inline constexpr int LeftColumnMin = 2200;    // the left column's narrowest …
inline constexpr int LeftColumnMax = 6000;    // … and widest
inline constexpr int SplashWidth = 7500;      // the splash window and the about box
inline constexpr int SplashHeight = 5265;

inline constexpr double TwipsPerInch = 1440.0;

// Twips per pixel at `dpi` (15 at 96 dots per inch).
inline double twipsPerPixel(double dpi)
{
    return TwipsPerInch / (dpi > 0 ? dpi : 96.0);
}
inline int toPixels(double twips, double dpi)
{
    return int(std::lround(twips / twipsPerPixel(dpi)));
}
inline int toTwips(double pixels, double dpi)
{
    return int(std::lround(pixels * twipsPerPixel(dpi)));
}

// A window's top-left corner that centres it across and puts it a little
// above the middle: ((screen − window) / 2, (screen − window) / 2.2).
inline int centredLeft(int screenWidth, int windowWidth)
{
    return (screenWidth - windowWidth) / 2;
}
inline int raisedTop(int screenHeight, int windowHeight)
{
    return int((screenHeight - windowHeight) / 2.2);
}

} // namespace sketra::layout
