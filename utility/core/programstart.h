// SPDX-License-Identifier: MIT
#pragma once
// Starting a program by the bytes of its name and arguments. Qt's process
// class encodes names and arguments itself and would hand a name that is not
// UTF-8 to the kernel as another name; here the kernel gets the bytes the
// caller gave, in an argument vector, never through a shell.

#include <QByteArray>

#include <vector>

namespace brantel {

// How a start went: 0, or the errno of the failed start (ENOENT, EACCES …).
struct StartOutcome {
    int error = 0;
    explicit operator bool() const { return error == 0; }
};

// The program a name stands for: a name holding "/" is itself; a bare name
// is looked for along PATH (never in the current folder) as an executable
// regular file. Empty when there is none.
QByteArray findProgram(const QByteArray &name);

// Starts `program` with `arguments` (argv[1] on), sharing this process's
// output, and waits for it to end.
StartOutcome runAndWait(const QByteArray &program, const std::vector<QByteArray> &arguments);

// Starts `program` with `arguments` in a session of its own and returns at
// once; the program is nobody's child here, so nothing needs to wait for it.
StartOutcome startDetached(const QByteArray &program, const std::vector<QByteArray> &arguments);

} // namespace brantel
