// SPDX-License-Identifier: MIT
#pragma once
// The errors the data objects raise of their own, with the numbers that
// callers of data access libraries test for.

#include "platform/com/error.h"

namespace ado {

enum class Failure {
    ObjectClosed,
    ObjectOpen,
    NoSuchProvider,
    NoCurrentRecord,
    NoSuchItem,
    NoKeyColumns,
    RowNotFound,
    WrongValueType,
    FileCouldNotBeOpened, // a stream's load from a file that cannot be read
};

com::Error error(Failure failure, const QString &source);

} // namespace ado
