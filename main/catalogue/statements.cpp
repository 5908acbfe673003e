// SPDX-License-Identifier: MIT
#include "main/catalogue/statements.h"

#include "main/app/sqltext.h"
#include "main/catalogue/storedname.h"

namespace sketra::catalogue {

namespace {

// Builds each catalogue statement as a pair: a display text with its values spliced in through
// q(), and a parameterised statement whose paths go through storedName(). No database is touched
// here; callers receive plain Sql values to show and run. Values bind by position, so their order
// must follow the question marks in `sql`. deleteText() yields display text alone.
QString q(const QString &value) { return SqlText(value); }

struct LookupForm {
    Lookup form;
    const char *prefix;
};

// clang-format off
constexpr LookupForm LookupForms[] = {
    {Lookup::Path,       "Select * from dwc where FName = '"},
    {Lookup::Properties, "Select * from Dwc where FName='"},
    {Lookup::CopySource, "Select * from dwc where Fname = '"},
};
// clang-format on

const char *prefixOf(Lookup form)
{
    for (const LookupForm &f : LookupForms) {
        if (f.form == form)
            return f.prefix;
    }
    // A form without a row in the table falls back to the Path spelling, so the result is never
    // null.
    return LookupForms[0].prefix;
}

} // namespace

Sql lookupStatement(const QString &path, Lookup form)
{
    // The form changes only the display text; the engine statement and its bound value are the
    // same for each form.
    return {QLatin1String(prefixOf(form)) + q(path) + u'\'',
            QStringLiteral("select rowid, * from dwc where Fname = ? order by rowid"),
            {storedName(path)}};
}

Sql pageLookupStatement(const QStringList &paths)
{
    Sql s;
    // The display text covers the last path alone, while the engine statement below covers the
    // whole list.
    s.text = paths.isEmpty() ? QString() : lookupStatement(paths.back()).text;
    // One placeholder per path, less the trailing comma: three paths give "?,?,?," and then
    // "?,?,?".
    s.sql = QStringLiteral("select rowid, * from dwc where Fname in (") + QStringLiteral("?,").repeated(paths.size()).chopped(1)
            + QStringLiteral(") order by rowid");
    for (const QString &p : paths)
        s.values.append(storedName(p));
    return s;
}

Sql renameStatement(const QString &newPath, const QString &oldFolder, const QString &oldPath)
{
    // The new path and old folder fill the SET clause; the old path, bound last, picks the rows.
    return {QStringLiteral("Update dwc set Fname='") + q(newPath) + QStringLiteral("',FPath='") + q(oldFolder)
                + QStringLiteral("' where Fname='") + q(oldPath) + u'\'',
            QStringLiteral("update dwc set Fname = ?, FPath = ? where Fname = ?"),
            {storedName(newPath), storedName(oldFolder), storedName(oldPath)}};
}

Sql deletePathStatement(const QString &path)
{
    return {QStringLiteral("Delete from dwc where Fname = '") + q(path) + u'\'',
            QStringLiteral("delete from dwc where Fname = ?"),
            {storedName(path)}};
}

QString deleteText(const QStringList &paths)
{
    QStringList quoted;
    quoted.reserve(paths.size());
    for (const QString &p : paths)
        quoted.append(q(p));
    // The outer literals supply the first and last quote and the separator those between, so a and
    // b become ('a','b').
    return QStringLiteral("Delete from dwc where Fname in ('") + quoted.join(QStringLiteral("','"))
           + QStringLiteral("')");
}

// Folder and target are bound first, as constants in the select list, and source last, in its
// where clause.
Sql copyStatement(const QString &folder, const QString &target, const QString &source)
{
    // The shown statement relies on the physical column order of the table;
    // the one that runs names its columns, so an older table whose columns
    // lie in another order is copied right as well.
    return {QStringLiteral("insert into dwc select FID,F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,'") + q(folder)
                + QStringLiteral("' as FPath,'") + q(target) + QStringLiteral("' as Fname,F11 from dwc where Fname='")
                + q(source) + u'\'',
            QStringLiteral("insert into dwc (Fid, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, FPath, Fname, F11) "
                           "select Fid, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, ?, ?, F11 "
                           "from dwc where Fname = ? order by rowid"),
            {storedName(folder), storedName(target), storedName(source)}};
}

} // namespace sketra::catalogue
