// SPDX-License-Identifier: MIT
#pragma once
// The files that lie beside the program in its folder (AppFolder): the two
// that must be there at start, and the work files the program makes and
// deletes again when it closes.

#include <QString>

#include <array>

namespace sketra::workfiles {

inline constexpr char Database[] = "imageDB.dat";     // the catalogue
inline constexpr char FrameBitmap[] = "skbk.bmp";     // the shipped 100 × 100 frame
inline constexpr char ScaledFrame[] = "skbk.tmp";     // the frame at the thumbnail side + 20
inline constexpr char ThumbWorkFile[] = "skth.tmp";   // the thumbnail being made
inline constexpr char PreviewWorkFile[] = "skpr.tmp"; // the preview being made
// The help: its pages beside the program, read by the program's own help
// window; the first page.
inline constexpr char HelpFolder[] = "help/";
inline constexpr char HelpPage[] = "index.html";

// The files without which the program does not start.
inline constexpr std::array<const char *, 2> Required{Database, FrameBitmap};
// The files deleted when the main window closes.
inline constexpr std::array<const char *, 3> DeletedAtExit{ThumbWorkFile, ScaledFrame, PreviewWorkFile};

// Deletes the work files in `appFolder` (ending in "/"); one already gone is
// no error, and a failure with one does not keep the others.
void deleteWorkFiles(const QString &appFolder);

} // namespace sketra::workfiles
