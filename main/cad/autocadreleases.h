// SPDX-License-Identifier: MIT
#pragma once
// The releases of AutoCAD the program offers to open a drawing in or insert
// it into as a block, one row each, oldest first. Every per-release menu
// item, tool key and popup key, the automation class that tells whether a
// release is installed and the release code are made from this one table.

#include <QString>

#include <span>

namespace sketra::cad {

struct AutoCadRelease {
    qint16 release;       // 14, 2000 … 2009: the number the open and insert commands take
    const char *suffix;   // of its automation class, "AutoCAD.Application." followed by this
    const char *code;     // three characters, "140" … "172"
    const char *caption;  // of each of its items, "AutoCAD R14", "AutoCAD 2000" …
    bool insert;          // offered for block insertion: from 2000 on
    bool mainWindow;      // offered by the main window (R14 … 2007); the viewer offers all
};

// Every release, oldest first.
std::span<const AutoCadRelease> autoCadReleases();

// The row of a release number (14, 2000 … 2009); null for any other number.
const AutoCadRelease *findRelease(int release);

// The windows that offer releases: the main window R14 to 2007, the viewer
// every release.
enum class AutoCadHost { MainWindow, Viewer };
bool offeredBy(const AutoCadRelease &release, AutoCadHost host);

// The automation class name: "AutoCAD.Application.16.1".
QString automationClass(const AutoCadRelease &release);

// The release's part of its item keys: "14" in "mnuOpenCadR14", "2007" in
// "mnuInsertBlock2007".
QString keyName(const AutoCadRelease &release);

} // namespace sketra::cad
