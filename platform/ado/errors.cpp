// SPDX-License-Identifier: MIT
#include "errors.h"

#include <array>

namespace ado {

namespace {

struct FailureRow {
    Failure failure;
    quint32 status;
    const char *text;
};

// clang-format off
constexpr std::array<FailureRow, 9> kFailures{{
    {Failure::ObjectClosed,    0x800A0E78, "Operation is not allowed when the object is closed."},
    {Failure::ObjectOpen,      0x800A0E79, "Operation is not allowed when the object is open."},
    {Failure::NoSuchProvider,  0x800A0E7A, "Provider cannot be found. It may not be properly installed."},
    {Failure::NoCurrentRecord, 0x800A0BCD, "Either BOF or EOF is True, or the current record has been deleted. "
                                           "Requested operation requires a current record."},
    {Failure::NoSuchItem,      0x800A0CC1, "Item cannot be found in the collection corresponding to the requested "
                                           "name or ordinal."},
    {Failure::NoKeyColumns,    0x80004005, "Insufficient key column information for updating or refreshing."},
    {Failure::RowNotFound,     0x80040E38, "Row cannot be located for updating. Some values may have been "
                                           "changed since it was last read."},
    {Failure::WrongValueType,  0x80020005, "Type mismatch"},
    {Failure::FileCouldNotBeOpened, 0x800A0BBA, "File could not be opened."},
}};
// clang-format on

} // namespace

com::Error error(Failure failure, const QString &source)
{
    for (const FailureRow &row : kFailures)
        if (row.failure == failure)
            return com::Error(com::hr(row.status), com::hr(row.status), source, QString::fromLatin1(row.text));
    return com::Error::fromStatus(com::E_FAIL, source);
}

} // namespace ado
