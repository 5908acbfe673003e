// SPDX-License-Identifier: MIT
#include "errors.h"

#include "log.h"

#include <iterator>

namespace brantel {

namespace {

// clang-format off
constexpr RuntimeErrorRow rows[] = {
    {RuntimeError::InvalidCall,         5,  "Invalid procedure call or argument"},
    {RuntimeError::Overflow,            6,  "Overflow"},
    {RuntimeError::SubscriptOutOfRange, 9,  "Subscript out of range"},
    {RuntimeError::TypeMismatch,        13, "Type mismatch"},
    {RuntimeError::BadFileName,         52, "Bad file name or number"},
    {RuntimeError::FileNotFound,        53, "File not found"},
    {RuntimeError::PathFileAccess,      75, "Path/File access error"},
    {RuntimeError::ObjectNotSet,        91, "Object variable or With block variable not set"},
};
// clang-format on

static_assert(std::size(rows) == std::size_t(RuntimeError::ObjectNotSet) + 1, "one row per error");

// Evaluated by the compiler. Each row's position must equal its enumerator's value, because
// errorRow indexes by it: FileNotFound has the value 5, so its row must be rows[5], whatever its
// Basic number (53).
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < std::size(rows); ++i)
        if (std::size_t(rows[i].error) != i)
            return false;
    return true;
}
static_assert(inOrder(), "rows stand in the order of the enumeration");

} // namespace

const RuntimeErrorRow &errorRow(RuntimeError error)
{
    // No range check here: the two static_asserts cover the named enumerators, not an integer cast
    // to the type.
    return rows[std::size_t(error)];
}

com::Error runtimeError(RuntimeError error)
{
    const RuntimeErrorRow &row = errorRow(error);
    return com::Error::basic(row.number, QString::fromLatin1(row.text), Log::libraryTitle());
}

com::Error runtimeError(RuntimeError error, const QString &detail)
{
    com::Error e = runtimeError(error);
    // Only the description grows, as in "File not found: a.dwg"; number and source stay those of
    // the row.
    e.description += QStringLiteral(": ") + detail;
    return e;
}

// Never returns, so a caller such as File::NewNames can dereference its objects right after the
// check.
void objectNotSet()
{
    throw runtimeError(RuntimeError::ObjectNotSet);
}

} // namespace brantel
