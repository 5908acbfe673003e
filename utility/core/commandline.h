// SPDX-License-Identifier: MIT
#pragma once
// Splitting a parameter text into an argument vector, never through a shell,
// by the documented rules of the Windows C runtime that the callers' command
// lines were written for:
//
// - blanks and tabs separate arguments, except inside double quotes;
// - double quotes group and are removed; "" inside quotes is one quote;
// - backslashes are literal, except before a double quote: 2n backslashes
//   and a quote give n backslashes and a grouping quote, 2n+1 backslashes and
//   a quote give n backslashes and a literal quote.
//
// So  a "b c" d\"e "f\\" g\h  gives  a | b c | d"e | f\ | g\h .

#include <QString>
#include <QStringList>

namespace brantel {

QStringList splitCommandLine(const QString &text);

} // namespace brantel
