// SPDX-License-Identifier: MIT
#include "main/window/saveformats.h"

#include "main/dialogs/viewercontrol.h"

namespace sketra {

namespace {

// clang-format off
constexpr SaveFormat Formats[] = {
    // description                pattern   extension  operation             code
    {"AutoCAD R2004(*.dwg)",      "*.dwg",  ".dwg",    SaveOperation::Dwg,   16},
    {"AutoCAD R2000(*.dwg)",      "*.dwg",  ".dwg",    SaveOperation::Dwg,   13},
    {"AutoCAD R14(*.dwg)",        "*.dwg",  ".dwg",    SaveOperation::Dwg,   12},
    {"DWF 文件(*.dwf)",           "*.dwf",  ".dwf",    SaveOperation::Dwf,   0},
    {"DXF 文件(*.dxf)",           "*.dxf",  ".dxf",    SaveOperation::Dxf,   0},
    {"BMP 文件(*.bmp)",           "*.bmp",  ".bmp",    SaveOperation::Bmp,   0},
};
// clang-format on

} // namespace

// A view of the static table, valid for the whole run; its length follows the rows.
std::span<const SaveFormat> saveFormats()
{
    return Formats;
}

QString cleanedName(const QString &name)
{
    // NULs go first, so that spaces behind one are trimmed as well: NUL, space, "plan", space
    // becomes " plan ", then from = 1 and to = 5 give "plan". A name of spaces alone ends with
    // from equal to to and comes back empty. Tabs are kept.
    QString out = name;
    out.remove(QChar(u'\0'));
    qsizetype from = 0;
    qsizetype to = out.size();
    while (from < to && out[from] == u' ')
        ++from;
    while (to > from && out[to - 1] == u' ')
        --to;
    return out.mid(from, to - from);
}

QString withExtension(const QString &name, const SaveFormat &format)
{
    const QString extension = QString::fromLatin1(format.extension);
    // Only this format's extension counts: "plan.dxf" saved as DWG becomes "plan.dxf.dwg". A name
    // shorter than the extension is compared whole and gains it.
    if (name.right(extension.size()).compare(extension, Qt::CaseInsensitive) == 0)
        return name;
    return name + extension;
}

bool saveAs(ViewerControl &control, const SaveFormat &format, const QString &path)
{
    // Only DWG passes the code, since its three rows share one operation and differ in nothing
    // else the control receives.
    switch (format.operation) {
    case SaveOperation::Dwg:
        return control.saveAsDwg(path, format.code);
    case SaveOperation::Dwf:
        return control.saveAsDwf(path);
    case SaveOperation::Dxf:
        return control.saveAsDxf(path);
    case SaveOperation::Bmp:
        break;
    }
    return control.saveAsBmp(path);
}

} // namespace sketra
