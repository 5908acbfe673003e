// SPDX-License-Identifier: MIT
#pragma once
// The script road's two texts: the script file "temp.scr" that opens the
// drawing in a running AutoCAD, and the AutoLISP command typed into AutoCAD
// to run it.
//
// Both are refused for a path that would change what AutoCAD is told to do
// (a control character ends a script line or presses a key) or that the
// script's code page cannot hold.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace sketra::cad {

inline constexpr char AcadScriptFile[] = "temp.scr";

enum class ScriptPathFault {
    None,
    ControlCharacter, // CR, LF, Esc or another control character
    NotInCodePage,    // a character GBK has no code for (or a name that is not UTF-8)
};

// What keeps `path` out of the script file (code page and control characters)
// or, with `codePage` False, out of the typed command (control characters only).
ScriptPathFault scriptPathFault(QStringView path, bool codePage = true);

// The text with each backslash doubled, as an AutoLISP string needs it:
// D:\Tools\Viewer\ becomes D:\\Tools\\Viewer\\.
QString DoubleBackslash(const QString &text);

// The text as an AutoLISP string: in double quotes, backslashes doubled and
// double quotes escaped.
QString lispString(const QString &text);

// What is typed into AutoCAD to run the script in `appFolder` (ending in
// "/"): (command "script" "<appFolder>temp.scr") followed by Enter (CR).
QString AcadScriptCommand(const QString &appFolder);

// The script: one line, "open " and the drawing's path, CR LF, in GBK.
QByteArray acadScriptBytes(const QString &drawingPath);

// Writes the script into `appFolder` (ending in "/") whole: a temporary file
// renamed over the old script, so a reader never sees half of it. False when
// the path is refused (see scriptPathFault) or, with the reason in `error`,
// when the file cannot be written; the old script is then left as it was.
bool writeAcadScript(const QString &appFolder, const QString &drawingPath, QString *error);

} // namespace sketra::cad
