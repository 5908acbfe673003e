// SPDX-License-Identifier: MIT
#pragma once
// The run-time errors the library lets reach its caller, one table row
// each: Basic's own numbers and texts, so that a caller's error handler
// sees what it would see from any Basic library. Each carries the library's
// title as its source, as Basic fills Err.Source for an error raised inside
// a library.

#include "platform/com/error.h"

namespace brantel {

enum class RuntimeError {
    InvalidCall,         // 5  a procedure given an argument it cannot take
    Overflow,            // 6  a result or a conversion past its type
    SubscriptOutOfRange, // 9  an index past a collection or a table
    TypeMismatch,        // 13 a value of the wrong kind
    BadFileName,         // 52 an empty or impossible file name
    FileNotFound,        // 53
    PathFileAccess,      // 75 a file that exists but cannot be used
    ObjectNotSet,        // 91 an object argument that is Nothing
};

struct RuntimeErrorRow {
    RuntimeError error;
    qint32 number;
    const char *text;
};

const RuntimeErrorRow &errorRow(RuntimeError error);

// The exception of a row, with the library's title as its source.
com::Error runtimeError(RuntimeError error);
// The same, with what was refused (and why) after the row's text and ": ".
com::Error runtimeError(RuntimeError error, const QString &detail);

// The error of a member handed an object that is Nothing.
[[noreturn]] void objectNotSet();

} // namespace brantel
