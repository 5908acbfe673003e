// SPDX-License-Identifier: MIT
#pragma once
// The main window's per-user settings: fifteen values under application
// "Halvik", section "Sketra" of the settings store. They are read, repaired
// and turned into numbers, switches and texts once at start; from then on
// the program works on that copy and writes it back only when the main
// window closes and when the options dialog is confirmed. The table in
// usersettings.cpp is the only place that knows how a value is stored.

#include "platform/settings/settings.h"

#include <QList>
#include <QString>

namespace sketra {

inline constexpr char SettingsApp[] = "Halvik";
inline constexpr char SettingsSection[] = "Sketra";

// In the order a first run writes them.
enum class Setting {
    OpenMode,
    LastFolder,
    OpenFolder,
    FilterMode,
    FilterFile,
    PreWidth,
    ThumbFolder,
    ThumbWidth,
    ThumbBack,
    ThumbChange,
    PageSize,
    DwgProc,
    Toolbar,
    Statusbar,
    PreWindow,
};

// Where the main window opens. A stored number outside these stays as it
// is: the folder tree then keeps its own selection.
enum class StartFolderMode : qint16 {
    LastFolder = 0,   // the folder shown at the last exit
    Desktop = 1,      // the folder tree's root
    FixedFolder = 2,  // OpenFolder
};

// What the folder list shows. A stored number outside these stays as it
// is: the list then keeps the pattern it had.
enum class FileFilter : qint16 {
    Previewable = 0,  // the patterns of FilterFile
    Drawings = 1,     // "*.dwg"
    AllFiles = 2,     // "*.*"
};

struct UserSettings {
    StartFolderMode OpenMode = StartFolderMode::Desktop;
    QString LastFolder;   // read only for OpenMode LastFolder
    QString OpenFolder;   // read only for OpenMode FixedFolder
    FileFilter FilterMode = FileFilter::Previewable;
    QString FilterFile;   // patterns separated by ";"
    qint32 PreWidth = 3400;   // the left column's width, twips
    QString ThumbFolder;  // the thumbnail cache's root, ending in "/"
    qint32 ThumbWidth = 80;   // a thumbnail's side, pixels: 40 … 130
    bool ThumbBack = true;    // thumbnails drawn on their frame
    bool ThumbChange = false; // regenerate thumbnails when the side changes
    qint32 PageSize = 100;    // items per page of both lists: 25 … 300
    QString DwgProc;      // the program chosen for opening drawings; empty: none
    bool Toolbar = true;
    bool Statusbar = true;
    bool PreWindow = true;
};

// The store's name of the setting ("OpenMode", …).
QString settingKey(Setting setting);
// The text a value is stored as ("1", "80", "/d/a/").
QString settingText(const UserSettings &settings, Setting setting);

// The patterns of the previewable-file filter, also the options dialog's
// "默认" list.
QString defaultFilterFile();

// Reads every setting into `settings`, repairing what is missing, out of
// range or no number the program can use: such a value reads as its
// default. `appFolder` (ending in "/") holds the default cache folder. An
// empty OpenMode means the first run: every setting then takes its first-run
// value and is stored. A DwgProc naming no existing file is emptied in the
// store as well; other repairs change only the copy in `settings`.
//
// Throws com::Error when the store cannot be written, which ends the start-up.
void LoadSettings(UserSettings &settings, const QString &appFolder, settings::Store &store);

// Stores the current values of `which` in their order, with one write of
// the store; false when it could not be written (then none was stored).
bool saveSettings(const UserSettings &settings, settings::Store &store, const QList<Setting> &which);

// The text stored under a setting's key as it is, unrepaired; empty when the
// key is missing.
QString storedText(const settings::Store &store, Setting setting);

// The text stored under a setting's key, repaired as the start repairs it
// (an empty FilterFile is the default list). The previewable filter reads
// FilterFile this way. For the start folders and DwgProc, which the start
// repairs with what it finds on disk, the stored text as it is.
QString repairedText(const settings::Store &store, Setting setting, const QString &appFolder);

} // namespace sketra
