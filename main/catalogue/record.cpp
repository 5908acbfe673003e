// SPDX-License-Identifier: MIT
#include "main/catalogue/record.h"

#include <iterator>

namespace sketra::catalogue {

namespace {

// Columns are named by enumerator position, so this list must keep the order of Column; the
// assertion below checks only the count.
constexpr const char *Names[] = {
    "Fid", "Fname", "FPath", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
};
static_assert(std::size(Names) == ColumnCount);

} // namespace

QString columnName(Column column)
{
    return QLatin1String(Names[int(column)]);
}

Column attributeColumn(int number)
{
    Q_ASSERT(number >= 1 && number <= 11);
    // Relies on F1 to F11 being consecutive: 9 gives F1 + 8, F9.
    return Column(int(Column::F1) + number - 1);
}

QString issueDateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace sketra::catalogue
