// SPDX-License-Identifier: MIT
#pragma once
// The build's command-line tools (regsvr, comcall) run from a test as a user
// runs them from a shell.

#include <QString>
#include <QStringList>

namespace sketra::test {

struct ToolRun {
    int code = -1;  // the exit code; -1 when the tool crashed or did not end
    QString out;
    QString err;
};

// Runs the tool `name` from the program folder (build/bin) with `args` and
// waits for it to end, a minute at most.
ToolRun tool(const QString &name, const QStringList &args);

// The canonical path of a library in the program folder ("libbrantel.so").
QString libraryPath(const QString &fileName);

} // namespace sketra::test
