// SPDX-License-Identifier: MIT
#include "main/window/toolsync.h"

#include "main/browser/buildguard.h"
#include "platform/controls/smartui.h"

#include <vector>

namespace sketra {

namespace {

// Marks one option by its key; a key the control does not have is passed over, so the remaining
// places still get their marks.
void check(controls::SmartUI &ui, const char *key)
{
    if (controls::Tool *t = ui.tool(QLatin1String(key)))
        t->setChecked(true);
}

} // namespace

std::span<const MarkRow> markRows(MarkGroup group)
{
    // Keeps only the group's Option commands, in table order. The rows hold the command table's
    // own key pointers, not copies of the text.
    static const auto rowsOf = [](CommandGroup g) {
        std::vector<MarkRow> rows;
        for (const Command *c : groupRows(g))
            if (c->kind == controls::ToolKind::Option)
                rows.push_back({c->menu.key, c->tool.key, c->popup.key});
        return rows;
    };
    // Built once, on the first call, and never changed afterwards, which keeps the returned spans
    // valid.
    static const std::vector<MarkRow> view = rowsOf(CommandGroup::View);
    static const std::vector<MarkRow> filter = rowsOf(CommandGroup::Filter);
    switch (group) {
    case CommandGroup::View:
        return view;
    case CommandGroup::Filter:
        return filter;
    default:
        return {};
    }
}

void setMarks(AppState &state, const ToolPlaces &places, MarkGroup group, int index)
{
    const std::span<const MarkRow> rows = markRows(group);
    if (index < 0 || index >= int(rows.size()))
        return;
    // Must stay a named object declared before the marks are set: an unnamed temporary would end
    // before the first check() call.
    ScopedFlag sync(state.ToolSync, true, false);
    // Each control leaves the checked option the only one of its group.
    check(places.toolbar, rows[size_t(index)].tool);
    check(places.popup, rows[size_t(index)].popup);
    check(places.menus, rows[size_t(index)].menu);
}

} // namespace sketra
