// SPDX-License-Identifier: MIT
#pragma once
// A window's commands as one table of rows, and what is made from it: the
// tool tables of its menu bar, tool bar and right-click menu, the route from
// every key to its row, and the per-release rows of AutoCAD expanded from
// the release table. The main window (commandtable.cpp) and the viewer
// (viewercommands.cpp) each keep one such table over their own handlers.
//
// A row's places stand in the holder named by `in`: in each bar, that
// holder's key there, or the bar's top level when the holder has no place
// in it (the right-click menu's top level is its root "drpMenu"). Within a
// holder the rows keep the table's order.

#include "main/browser/selection.h"
#include "main/cad/autocadreleases.h"
#include "platform/controls/smartui.h"

#include <QHash>
#include <QString>

#include <span>
#include <variant>
#include <vector>

namespace sketra {

// The root key of a window's right-click menu.
inline constexpr char PopupRoot[] = "drpMenu";

// Places that move together.
enum class CommandGroup {
    None,
    OpenCad,      // opening in a release of AutoCAD: the holders are enabled together
    InsertBlock,  // inserting into a release: likewise
    View,         // the view modes: one is checked, in all three places
    Filter,       // the file filters: likewise
};

// A command's place in one bar: its key there, its caption (on the tool bar
// also its tool tip), its state at start and, in the main window's
// right-click menu, where it is shown (PopupShown, commandtable.h).
struct CommandPlace {
    const char *key = nullptr;  // null: not in this bar
    const char *text = nullptr;
    unsigned start = controls::Enabled;
    unsigned shown = 0;
};

// A row that stands for one row per release of AutoCAD: its keys and image
// are prefixes of the release's keyName(), its caption the release's.
enum class PerRelease { No, Open, Insert };

enum class Bar { Menu, Tool, Popup };

// What a page build does with a command's places on the menu bar and the
// tool bar (the right-click menu is closed while a page is built).
enum class DuringBuild {
    Kept,    // nothing
    Off,     // off when a build starts; the next item click turns it on
    Paused,  // off while a build runs, on again when the outermost ends
};

template <class Handlers>
struct CommandRow {
    // What a command runs: nothing, a handler, or a handler that takes the
    // row's value (a release of AutoCAD).
    using Handler = std::variant<std::monostate, void (Handlers::*)(), void (Handlers::*)(int)>;

    controls::ToolKind kind;
    const char *in = nullptr;  // the key of the holder it stands in; null: top level
    CommandPlace menu = {};
    CommandPlace tool = {};
    CommandPlace popup = {};
    const char *image = nullptr;     // tool bar and right-click menu only
    const char *shortcut = nullptr;  // menu bar only
    CommandGroup group = CommandGroup::None;
    Handler handler = {};
    SelectionNeed selection = SelectionNeed::Nothing;  // what it needs of the file list's selection to be on
    DuringBuild duringBuild = DuringBuild::Kept;
    PerRelease perRelease = PerRelease::No;
    int value = 0;  // the release, for the per-release rows

    const CommandPlace &place(Bar bar) const
    {
        return bar == Bar::Menu ? menu : bar == Bar::Tool ? tool : popup;
    }
    // The key the command is known by: its menu item's, else its popup
    // key's, else its tool key's.
    QString key() const
    {
        for (const CommandPlace *p : {&menu, &popup, &tool})
            if (p->key)
                return QString::fromUtf8(p->key);
        return {};
    }
    bool hasHandler() const { return !std::holds_alternative<std::monostate>(handler); }
    // Runs the handler on `handlers`; nothing for a row without one.
    void run(Handlers &handlers) const
    {
        if (const auto *plain = std::get_if<void (Handlers::*)()>(&handler))
            (handlers.**plain)();
        else if (const auto *withValue = std::get_if<void (Handlers::*)(int)>(&handler))
            (handlers.**withValue)(value);
    }
};

// Which releases of AutoCAD a window offers.
using ReleaseFilter = bool (*)(const cad::AutoCadRelease &);

namespace commandrows {

// A per-release place: the key made from the prefix, the release's caption.
CommandPlace releasePlace(const CommandPlace &place, const cad::AutoCadRelease &release);
// A per-release image key: the prefix followed by the release's key name.
const char *releaseText(const char *prefix, const cad::AutoCadRelease &release);
// The tool of a place in its bar.
controls::ToolSpec toolSpec(controls::ToolKind kind, Bar bar, const CommandPlace &place, const char *parent,
                            const char *image, CommandGroup group, const char *shortcut);

} // namespace commandrows

template <class Handlers>
class CommandTable {
public:
    using Row = CommandRow<Handlers>;

    // The rows in table order, a per-release row standing for one row per
    // release that `offered` lets through, newest first.
    CommandTable(std::span<const Row> rows, ReleaseFilter offered)
    {
        for (const Row &row : rows) {
            if (row.perRelease == PerRelease::No) {
                m_rows.push_back(row);
                continue;
            }
            const std::span<const cad::AutoCadRelease> releases = cad::autoCadReleases();
            for (auto it = releases.rbegin(); it != releases.rend(); ++it) {
                if (!offered(*it) || (row.perRelease == PerRelease::Insert && !it->insert))
                    continue;
                Row c = row;
                c.menu = commandrows::releasePlace(row.menu, *it);
                c.tool = commandrows::releasePlace(row.tool, *it);
                c.popup = commandrows::releasePlace(row.popup, *it);
                c.image = commandrows::releaseText(row.image, *it);
                c.value = it->release;
                m_rows.push_back(c);
            }
        }
        for (const Row &c : m_rows)
            for (const CommandPlace *p : {&c.menu, &c.tool, &c.popup})
                if (p->key && !m_keys.contains(QString::fromUtf8(p->key)))
                    m_keys.insert(QString::fromUtf8(p->key), &c);
    }
    CommandTable(const CommandTable &) = delete;
    CommandTable &operator=(const CommandTable &) = delete;

    std::span<const Row> rows() const { return m_rows; }

    // The row with this key in any bar; null when there is none (keys
    // compare case-sensitively).
    const Row *find(const QString &key) const { return m_keys.value(key, nullptr); }

    // The tool table of one bar.
    std::vector<controls::ToolSpec> tools(Bar bar) const
    {
        std::vector<controls::ToolSpec> out;
        for (const Row &c : m_rows) {
            const CommandPlace &place = c.place(bar);
            if (place.key)
                out.push_back(commandrows::toolSpec(c.kind, bar, place, parentIn(c, bar), c.image, c.group,
                                                    c.shortcut));
        }
        return out;
    }

    // Which row a tool-bar or popup key runs: null for a menu item's key
    // (menu items are no tool keys) and for a key that runs nothing.
    const Row *ofTool(const QString &toolKey) const
    {
        const Row *c = find(toolKey);
        if (!c || !c->hasHandler() || (c->menu.key && toolKey == QLatin1String(c->menu.key)))
            return nullptr;
        return c;
    }

private:
    // The holder a place stands in: the holder row's key in the same bar,
    // else the bar's top level.
    const char *parentIn(const Row &c, Bar bar) const
    {
        if (bar == Bar::Popup && c.popup.key && QLatin1String(c.popup.key) == QLatin1String(PopupRoot))
            return nullptr;
        const Row *holder = c.in ? find(QString::fromUtf8(c.in)) : nullptr;
        const char *key = holder ? holder->place(bar).key : nullptr;
        if (!key && bar == Bar::Popup)
            return PopupRoot;
        return key;
    }

    std::vector<Row> m_rows;
    QHash<QString, const Row *> m_keys;
};

} // namespace sketra
