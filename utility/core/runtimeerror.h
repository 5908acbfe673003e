// SPDX-License-Identifier: MIT
#pragma once
// A run-time error that a member lets reach its caller. It carries the
// library's title as its source, as Basic fills Err.Source for an error
// raised inside a library.

#include "log.h"

#include "platform/com/error.h"

namespace brantel {

// Basic's run-time error `number` with its text.
inline com::Error runtimeError(qint32 number, const QString &description)
{
    return com::Error::basic(number, description, Log::libraryTitle());
}

// The error of a member handed an object that is Nothing.
[[noreturn]] inline void objectNotSet()
{
    throw runtimeError(91, QStringLiteral("Object variable or With block variable not set"));
}

} // namespace brantel
