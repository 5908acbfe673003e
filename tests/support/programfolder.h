// SPDX-License-Identifier: MIT
#pragma once
// Copies of the program folder (build/bin) in a test's scratch folder: a
// test never runs the program, or lets it write its work files, cache or
// catalogue, in the build's own folder.

#include "testenv.h"

#include <QString>
#include <QStringList>

namespace sketra::test {

// The files beside the program without which it does not start.
inline const QStringList ProgramDataFiles{"imageDB.dat", "skbk.bmp"};
// The program, the three libraries it registers from its folder with the
// registration files the build wrote for them, the media module the utility
// library loads for sounds, the picture converter's module the thumbnail
// control loads for pictures and the drawing viewer's reader program.
inline const QStringList ProgramFiles{"sketra",
                                      "libbrantel.so",
                                      "libthumbnail.so",
                                      "libddvue.so",
                                      "libbrantel.so.reg",
                                      "libthumbnail.so.reg",
                                      "libddvue.so.reg",
                                      "libsketra_media.so",
                                      "libthumbnail_magick.so",
                                      "ddvueread"};

// Copies files of the program folder into `folder` (made when missing),
// keeping their permissions. The copies are made by their names' bytes: a
// folder named in GBK (rawnames.h) is that folder. A file that cannot be
// copied fails the test.
void copyFromProgramFolder(const QString &folder, const QStringList &names);

// Copies a folder of the program folder (its pictures, pages, the DWG
// converter's scripts and packages) with everything in it into `folder`,
// by the names' bytes.
void copyFolderFromProgramFolder(const QString &folder, const QString &name);

// A program folder "program" (or `name`, which may hold a GBK name's text)
// in `dir` holding `names` less `leaveOut`; its path without a trailing "/".
QString programFolder(const TestDir &dir, const QStringList &names = ProgramDataFiles,
                      const QStringList &leaveOut = {}, const QString &name = QStringLiteral("program"));

// A writable copy of the shipped empty catalogue "imageDB.dat" in `folder`
// (ending in "/"); its path.
QString catalogueCopy(const QString &folder);

} // namespace sketra::test
