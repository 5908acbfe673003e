// SPDX-License-Identifier: MIT
#pragma once
// The options dialog's controls, one row each: its name, what it is, where
// it stands (tab, row and column of the tab's frame), its caption, whether
// it starts enabled, and whether changing it enables OK. The dialog builds
// its six tabs from this table and asks it after every change.

#include <Qt>

#include <span>

namespace sketra {

enum class SettingControl {
    OpenLastFolder,     // Option1(0)
    OpenDesktop,        // Option1(1)
    OpenFixedFolder,    // Option1(2)
    FixedFolder,        // Text1
    BrowseFixedFolder,  // Command3
    ThumbSideText,      // Label2(0)
    ThumbSide,          // Slider1
    ThumbBack,          // Check1
    ThumbChange,        // Check2
    Program,            // Text2
    BrowseProgram,      // Command4
    ClearProgram,       // Command2
    ProgramNote,
    CacheFolderText,
    CacheFolder,        // Text3
    BrowseCacheFolder,  // Command1
    CacheSize,          // Label5
    ClearCache,         // Command5
    FileTypes,          // ComboFile
    AddFileType,        // CommandAdd
    DeleteFileType,     // CommandDel
    DefaultFileTypes,   // CommandDefault
    PageSizeText,       // Label2(2)
    PageSize,           // Slider2
    PagingNote,
};

enum class ControlKind { Option, Text, Button, Label, Slider, Check, Combo };

// What a change of the control does to OK.
enum class OkRule {
    None,         // the user does not change it (labels, locked boxes)
    Enables,      // every change enables OK
    WhenChanged,  // only when the action changed something (a folder or file chosen, a type added, …)
    Leaves,       // OK stays as it is
};

struct SettingControlRow {
    SettingControl control;
    const char *name;  // the object name
    ControlKind kind;
    int tab;
    int row;
    int column;
    int span;
    const char16_t *caption;  // null: none (texts, sliders, the combo box)
    bool startsEnabled;
    OkRule ok;
    Qt::Alignment align = {};
};

struct SettingTab {
    const char16_t *caption;
    const char16_t *frame;
    int stretchColumn;  // the column that takes the frame's spare width; -1: all alike
};

struct SliderRange {
    int low;
    int high;
    int step;
    const char16_t *text;  // the label before the value
};

// In table order: tab by tab, each tab's controls top to bottom.
std::span<const SettingControlRow> settingControls();
const SettingControlRow &settingControl(SettingControl control);
// The six tabs, left to right.
std::span<const SettingTab> settingTabs();
// Slider1 (the thumbnail side) and Slider2 (the page size).
const SliderRange &thumbSideRange();
const SliderRange &pageSizeRange();

} // namespace sketra
