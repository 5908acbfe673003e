// SPDX-License-Identifier: MIT
#include "main/dialogs/filetypes.h"

#include "main/app/sqltext.h"
#include "utility/core/iqxstring.h"

namespace sketra {

namespace {

// A type longer than this is refused ("*.jpeg" and "*.tiff" just fit).
constexpr qsizetype MaxTypeLength = 6;

struct Refusal {
    FileTypeCheck check;
    const char16_t *text;
};
// clang-format off
constexpr Refusal Refusals[] = {
    {FileTypeCheck::Invalid, u"该文件类型不合法!"},
    {FileTypeCheck::Exists,  u"该文件类型已存在!"},
};
// clang-format on

} // namespace

QStringList fileTypeEntries(const QString &filterFile)
{
    // Empty parts are dropped, so "*.dwg;;*.dxf;" gives two entries.
    return filterFile.split(u';', Qt::SkipEmptyParts);
}

QString filterFileText(const QStringList &entries)
{
    return entries.join(u';');
}

qsizetype sortedPosition(const QStringList &entries, const QString &pattern)
{
    qsizetype at = 0;
    // Expects a sorted list, as the scan stops at the first entry that sorts after the pattern:
    // "*.dxf" in "*.dwg", "*.jpeg" gives 1.
    while (at < entries.size() && entries[at].compare(pattern, Qt::CaseInsensitive) <= 0)
        ++at;
    return at;
}

NewFileType newFileType(const QString &typed, const QStringList &entries, brantel::_qxString &text)
{
    const QString t = trimBlanks(typed.toLower());
    // The length is measured on the trimmed text as typed, before the prefix is normalised:
    // "*.jpeg" has 6 characters and passes, "*.jpeg2" has 7 and is refused.
    if (t.contains(u';') || text.ChineseCharactersNumber(t) > 0 || t.size() > MaxTypeLength)
        return {FileTypeCheck::Invalid, {}};
    QString pattern = t;
    // Dots and stars go wherever they stand, so "dwg", ".dwg" and "*.dwg" all end as "*.dwg".
    pattern.remove(u'.');
    pattern.remove(u'*');
    pattern.prepend(QStringLiteral("*."));
    if (entries.contains(pattern))
        return {FileTypeCheck::Exists, pattern};
    return {FileTypeCheck::Fine, pattern};
}

ui::Prompt fileTypePrompt(FileTypeCheck check)
{
    for (const Refusal &r : Refusals) {
        if (r.check == check)
            return {ui::Icon::Exclamation, QStringLiteral("提示"), QString::fromUtf16(r.text), ui::Buttons::Ok, 0};
    }
    // Fine has no row in the table and gets a default-constructed prompt.
    return {};
}

} // namespace sketra
