// SPDX-License-Identifier: MIT
#pragma once
// The program-wide values that the main window, the file operations, the
// catalogue and the AutoCAD bridge share. One instance lives from start to
// exit and only the user-interface thread touches it. Long loops let window
// events run, so a click can start a handler while another waits: the flags
// below keep such handlers apart. Each is tested at the start of the handler
// that must not run; none is held as a lock. Nothing here carries a
// dialog's answer: a dialog takes what it shows as parameters and returns
// what it changed.

#include "main/app/searchrecord.h"
#include "main/app/usersettings.h"
#include "utility/core/ibrantel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace sketra {

// Current page and page count of a file list; 0 and 0 when it is empty.
struct PageNumbers {
    qint16 current = 0;
    qint16 count = 0;
};

// What a paste does with the files on the file clipboard.
enum class ClipboardMode {
    None,             // nothing was cut or copied yet: a paste does nothing
    Cut,              // moves them
    Copy,             // copies them
    CopyWithRecords,  // copies them and their catalogue records
};

struct AppState {
    // Flags.
    bool StartingUp = false;          // from the splash window's load to the end of the main window's load
    bool ItemClickDone = false;       // the item click has finished for the page now shown
    bool ToolSync = false;            // check marks are being set by the program, not the user
    bool ListingRun = false;          // the last folder listing finished or gave up
    bool TabClickSuppressed = false;  // the search dialog is switching the tab itself

    // Folders and lists. Folders always end in "/".
    QString AppFolder;      // the program folder: imageDB.dat, the work files, the default cache
    QString CurrentFolder;  // the folder shown in the folder list
    PageNumbers FolderPage;
    PageNumbers SearchPage;
    qint32 FolderFileCount = 0;   // set only by the folder page builder
    qint32 SearchFileCount = 0;   // set only by the search page builder
    qint32 SearchResultCount = 0; // filled entries of SearchResults
    QList<SearchRecord> SearchResults;

    // Selections and clipboards: full paths in list order; empty for none.
    QStringList SelectedFiles;
    QStringList FileClipboard;
    ClipboardMode FileClipboardMode = ClipboardMode::None;
    std::array<QString, 14> AttributeClipboard;

    // Catalogue. ConnectionString names the database file. There are no
    // shared connection and record set objects: each catalogue operation owns
    // its connection for as long as it runs and closes it even when it fails,
    // so a failed operation never keeps the database locked.
    QString ConnectionString;
    QString LastSql;  // the catalogue statement built last, as the user may be shown it

    // The user settings, read and repaired at start (usersettings.h).
    UserSettings Settings;

    // The utility library's root object, created by whoever first needs it.
    com::ComPtr<brantel::_Brantel> Brantel;
};

} // namespace sketra
