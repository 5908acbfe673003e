// SPDX-License-Identifier: MIT
#pragma once
// The script road: a drawing is opened in an AutoCAD that already runs by
// writing temp.scr and typing the command that runs it into AutoCAD's main
// window.
//
// Keys are typed only into the AutoCAD window found, and only once it holds
// the focus: keys that reach another window could do anything there.

#include "platform/desktopwindows/desktopwindows.h"

#include <QString>

#include <functional>

namespace sketra::cad {

enum class ScriptRoad {
    NotTaken,         // the drawing went through automation instead
    Typed,            // Esc and the command went to AutoCAD's window
    NoAcadWindow,     // the script was written; no AutoCAD window to type into
    NotInFront,       // the window found could not be given the focus; nothing typed
    PathControl,      // the drawing's path holds a control character; nothing written
    PathNotInCodePage,// the drawing's path has a character the script cannot hold; nothing written
    FolderRefused,    // the program folder cannot go into the command; nothing written
    ScriptNotWritten, // the script could not be written; nothing typed
};

struct ScriptRoadOutcome {
    ScriptRoad result = ScriptRoad::NotTaken;
    QString detail; // the file error when the script was not written
};

// What the script road needs of the desktop.
struct ScriptRoadSeams {
    desktopwin::DesktopWindows &desktop;
    // Brings a window to the front; True when it did.
    std::function<bool(quint32 window)> toTop;
    // How long the window manager gets to hand the focus over.
    int focusTimeoutMs = 3000;
};

ScriptRoadOutcome openByScript(const QString &appFolder, const QString &drawingPath, const ScriptRoadSeams &seams);

// What the user is told about an outcome; empty when there is nothing to
// tell (the command was typed, or no AutoCAD window was found, which leaves
// the script for the user to run).
QString scriptRoadMessage(const ScriptRoadOutcome &outcome);

} // namespace sketra::cad
