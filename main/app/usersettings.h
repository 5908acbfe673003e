#pragma once
// The main window's per-user settings: fifteen texts under application
// "Halvik", section "Sketra" of the settings store. They are read and
// repaired once at start into AppState; from then on the program works on
// those copies and writes them back only when the main window closes and
// when the options dialog is confirmed.

#include "main/app/appstate.h"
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

// The store's name of the setting ("OpenMode", …).
QString settingKey(Setting setting);
// The AppState field that holds its current value.
QString &settingField(AppState &state, Setting setting);
const QString &settingField(const AppState &state, Setting setting);

// The patterns of the previewable-file filter, also the options dialog's
// "默认" list.
QString defaultFilterFile();

// Reads every setting into `state`, repairing what is missing or out of
// range (state.AppFolder must be set). An empty OpenMode means the first run:
// every setting then takes its first-run value and is stored. A DwgProc
// naming no existing file is emptied in the store as well; other repairs
// change only the copy in `state`.
//
// Throws com::Error when the store cannot be written, which ends the start-up.
void LoadSettings(AppState &state, settings::Store &store);

// Stores the current values of `which` in their order. Goes on past a
// failed write; false when any write failed.
bool saveSettings(const AppState &state, settings::Store &store, const QList<Setting> &which);

} // namespace sketra
