// SPDX-License-Identifier: MIT
#pragma once
// The main window's commands, one row each: where the command stands on the
// menu bar, the tool bar and the right-click menu (key, caption, state at
// start; in the right-click menu also what it is shown over), its image and
// shortcut, the group its places move in, the handler it runs, what it
// needs of the file list's selection to be on and what a page build does
// with it. The three
// bars, the routes from every key to its handler, the groups of check marks
// the right-click menu's composition and the commands that follow the
// selection (selection.h, handed to the item click) are all made from this
// table
// (commandtable.cpp, over the rows of commandrows.h); the per-release rows of
// AutoCAD come from the release table.

#include "main/window/commandrows.h"

#include <QString>
#include <QStringList>

#include <span>

namespace sketra {

class MainCommands;

// Where the right-click menu shows an entry, or-ed; an entry with none keeps
// the state it has (the holders' children, the hidden entries).
enum PopupShown : unsigned {
    OverItem = 1,    // over an item of either list
    OverFolder = 2,  // over empty space of the folder list
    OverSearch = 4,  // over empty space of the search list
};

// The main window's rows; a handler takes the row's value (a release) or
// nothing.
using Command = CommandRow<MainCommands>;
using CommandHandler = Command::Handler;

// Every command in table order, one row per release where the table says so.
std::span<const Command> mainCommands();

// The command with this key in any bar; null when there is none (keys
// compare case-sensitively).
const Command *commandOf(const QString &key);

// Keys of the file lists themselves, pressed while a list has the focus:
// the file clipboard's cut, copy and paste, as file managers have them. A
// key whose command needs a selection does nothing while no item is
// selected.
struct ListKey {
    const char *sequence;  // "Ctrl+C"
    const char *command;   // the key of the command it runs
    bool folderListOnly;   // the paste goes into the folder the folder list shows
};
std::span<const ListKey> listKeys();

// The menu bar and tool bar keys of the rows a page build turns off
// (DuringBuild::Off and Paused), and of those it turns on again after it
// (Paused), in table order.
const QStringList &keysOffWhileBuilding();
const QStringList &keysBackAfterBuilding();

// The commands that follow the file list's selection: every place's key of
// each row that needs a selection, with that need, in table order.
SelectionCommands selectionCommands();
// Those that select all changes: the Edit menu's entries. The tool bar's
// and the right-click menu's keys keep their states until the next item
// click.
SelectionCommands selectAllChanges();

// The rows of a group in table order.
std::span<const Command *const> groupRows(CommandGroup group);

} // namespace sketra
