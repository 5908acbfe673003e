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
#include <vector>

namespace sketra {

enum class ScriptRoad {
    Typed,            // Esc and the command went to AutoCAD's window
    NoAcadWindow,     // the script was written; no AutoCAD window to type into
    NotInFront,       // the window found could not be given the focus; nothing typed
    PathRefused,      // the drawing's path cannot go into the script; nothing written
    FolderRefused,    // the program folder cannot go into the command; nothing written
    ScriptNotWritten, // the script could not be written; nothing typed
};

struct ScriptRoadOutcome {
    ScriptRoad result = ScriptRoad::Typed;
    QString detail; // the file error when the script was not written
};

struct ScriptRoadSeams {
    desktopwin::DesktopWindows &desktop;
    // Brings a window to the front; True when it did.
    std::function<bool(quint32 window)> toTop;
    // The releases from 2000 on, oldest first, whose captions are AutoCAD's.
    std::vector<qint16> years;
    // How long the window manager gets to hand the focus over.
    int focusTimeoutMs = 3000;
};

ScriptRoadOutcome openByScript(const QString &appFolder, const QString &drawingPath, const ScriptRoadSeams &seams);

} // namespace sketra
