#pragma once
// The main window's commands, one row each: where the command stands on the
// menu bar, the tool bar and the right-click menu (key, caption, state at
// start; in the right-click menu also what it is shown over), its image and
// shortcut, the group its places move in, and the handler it runs. The three
// bars, the routes from every key to its handler, the commands still to
// come, the groups of check marks and the right-click menu's composition are
// all made from this table (commandtable.cpp); the per-release rows of
// AutoCAD come from the release table.
//
// A row's places stand in the holder named by `in`: in each bar, that
// holder's key there, or the bar's top level when the holder has no place
// in it (the right-click menu's top level is its root "drpMenu"). Within a
// holder the rows keep the table's order.

#include "platform/controls/smartui.h"

#include <QString>

#include <span>
#include <variant>

namespace sketra {

class MainCommands;

// Places that move together.
enum class CommandGroup {
    None,
    OpenCad,      // opening in a release of AutoCAD: the holders are enabled together
    InsertBlock,  // inserting into a release: likewise
    View,         // the view modes: one is checked, in all three places
    Filter,       // the file filters: likewise
};

// Where the right-click menu shows an entry, or-ed; an entry with none keeps
// the state it has (the holders' children, the hidden entries).
enum PopupShown : unsigned {
    OverItem = 1,    // over an item of either list
    OverFolder = 2,  // over empty space of the folder list
    OverSearch = 4,  // over empty space of the search list
};

// A command's place in one bar: its key there, its caption (on the tool bar
// also its tool tip), its state at start and, in the right-click menu, where
// it is shown.
struct CommandPlace {
    const char *key = nullptr;  // null: not in this bar
    const char *text = nullptr;
    unsigned start = controls::Enabled;
    unsigned shown = 0;         // right-click menu only: PopupShown
};

// What a command runs: nothing, a handler, or a handler that takes the row's
// value (a release of AutoCAD).
using CommandHandler = std::variant<std::monostate, void (MainCommands::*)(), void (MainCommands::*)(int)>;

// A row that stands for one row per release of AutoCAD: its keys and image
// are prefixes of the release's keyName(), its caption the release's.
enum class PerRelease { No, Open, Insert };

struct Command {
    controls::ToolKind kind;
    const char *in = nullptr;  // the key of the holder it stands in; null: top level
    CommandPlace menu = {};
    CommandPlace tool = {};
    CommandPlace popup = {};
    const char *image = nullptr;     // tool bar and right-click menu only
    const char *shortcut = nullptr;  // menu bar only
    CommandGroup group = CommandGroup::None;
    CommandHandler handler = {};
    PerRelease perRelease = PerRelease::No;
    int value = 0;  // the release, for the per-release rows
};

// Every command in table order, one row per release where the table says so.
std::span<const Command> mainCommands();

// The command with this key in any bar; null when there is none (keys
// compare case-sensitively).
const Command *commandOf(const QString &key);

// The key a command is known by: its menu item's, else its popup key's,
// else its tool key's.
QString commandKey(const Command &command);

// Whether a command does something, and whether that is still to come.
bool hasHandler(const Command &command);
bool isPending(const Command &command);

// The keys of every command whose work is still to come: they run a handler
// that changes nothing.
QStringList pendingCommands();

// Keys of the file lists themselves, pressed while a list has the focus:
// the file clipboard's cut, copy and paste, as file managers have them.
struct ListKey {
    const char *sequence;  // "Ctrl+C"
    const char *command;   // the key of the command it runs
    bool needsSelection;   // does nothing while no item is selected
    bool folderListOnly;   // the paste goes into the folder the folder list shows
};
std::span<const ListKey> listKeys();

// The rows of a group in table order.
std::span<const Command *const> groupRows(CommandGroup group);

} // namespace sketra
