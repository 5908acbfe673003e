// SPDX-License-Identifier: MIT
#pragma once
// What the viewer's "另存为" offers: six formats, each with the filter the
// save dialog lists, the extension a name gains and the control's
// operation that writes it.

#include <QString>

#include <span>

namespace sketra {

class ViewerControl;

enum class SaveOperation { Dwg, Dwf, Dxf, Bmp };

struct SaveFormat {
    const char *description;  // the filter's text, UTF-8
    const char *pattern;
    const char *extension;
    SaveOperation operation;
    qint32 code;  // the DWG release code: 16 R2004, 13 R2000, 12 R14
};

// The formats in the dialog's order; the first is preselected.
std::span<const SaveFormat> saveFormats();

// The name the user gave: spaces at both ends and every NUL removed.
QString cleanedName(const QString &name);

// The name with the format's extension appended, unless its last four
// characters already are that extension in any case ("PLAN.DWG" stays).
QString withExtension(const QString &name, const SaveFormat &format);

// Writes the control's drawing as `path` in the format; false with the
// control's words in control.lastError().
bool saveAs(ViewerControl &control, const SaveFormat &format, const QString &path);

} // namespace sketra
