#include "main/window/toolsync.h"

#include "main/browser/buildguard.h"
#include "platform/controls/smartui.h"

namespace sketra {

namespace {

// clang-format off
constexpr MarkRow ViewRows[] = {
    {"mnuViewThumb",  "tbrViewThumb",  "drpViewThumb"},
    {"mnuViewList",   "tbrViewList",   "drpViewList"},
    {"mnuViewReport", "tbrViewReport", "drpViewReport"},
};
constexpr MarkRow FilterRows[] = {
    {"mnuFilterFile", "tbrFilterFile", "drpFilterFile"},
    {"mnuDwgFile",    "tbrDwgFile",    "drpDwgFile"},
    {"mnuAllFile",    "tbrAllFile",    "drpAllFile"},
};
// clang-format on

void check(controls::SmartUI &ui, const char *key)
{
    if (controls::Tool *t = ui.tool(QLatin1String(key)))
        t->setChecked(true);
}

} // namespace

std::span<const MarkRow> markRows(MarkGroup group)
{
    return group == MarkGroup::View ? std::span<const MarkRow>(ViewRows) : std::span<const MarkRow>(FilterRows);
}

void setMarks(AppState &state, const ToolPlaces &places, MarkGroup group, int index)
{
    const std::span<const MarkRow> rows = markRows(group);
    if (index < 0 || index >= int(rows.size()))
        return;
    ScopedFlag sync(state.ToolSync, true, false);
    // Each control leaves the checked option the only one of its group.
    check(places.toolbar, rows[size_t(index)].tool);
    check(places.popup, rows[size_t(index)].popup);
    check(places.menus, rows[size_t(index)].menu);
}

} // namespace sketra
