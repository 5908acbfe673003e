// SPDX-License-Identifier: MIT
// The status bar of the main window (SmartUIStatusbar): the list counts,
// the selected file, its drawing release, the listing's progress and a
// spring that takes the rest.

#include "main/window/maintools.h"

namespace sketra {

using controls::Enabled;
using controls::ToolKind;
using controls::ToolSpec;

namespace {

// clang-format off
constexpr ToolSpec Tools[] = {
    // key            kind                 text     holder   start    image    group    shortcut  width (pixels)
    {"sbrList",       ToolKind::Panel,     nullptr, nullptr, Enabled, nullptr, nullptr, nullptr,  280},
    {"sbrFile",       ToolKind::Panel,     nullptr, nullptr, Enabled, nullptr, nullptr, nullptr,  173},
    {"sbrDwg",        ToolKind::Panel,     nullptr, nullptr, Enabled, nullptr, nullptr, nullptr,  147},
    {"sbrProgress",   ToolKind::Progress,  nullptr, nullptr, Enabled, nullptr, nullptr, nullptr,  187},
    {"sbrSpring",     ToolKind::Spring},
};
// clang-format on

} // namespace

std::span<const ToolSpec> statusTools()
{
    return Tools;
}

} // namespace sketra
