// SPDX-License-Identifier: MIT
#pragma once
// Opening a file with its program, or starting a program, for File.Execute.
// Never through a shell: programs get an argument vector, documents go to the
// desktop's default application.

#include "enums.h"

#include <QString>

namespace shell {
class Desktop;
}

namespace brantel {

// The codes of the shell's open that callers know: above 32 is success.
namespace shellcode {
constexpr qint32 FileNotFound = 2;
constexpr qint32 AccessDenied = 5;
constexpr qint32 BadFormat = 11;
constexpr qint32 NoAssociation = 31;
constexpr qint32 Opened = 42;
} // namespace shellcode

struct ExecuteRequest {
    QString fileName;
    QString parameter;
    ShowWindowConstants windowStyle = ShowWindowConstants::ShowDefault;
    bool wait = false;
};

// With `wait`: starts `fileName` as a program with `parameter` split into
// arguments, waits for it to end and gives 0. Without: an executable file is
// started directly, anything else opened by the desktop; the result is the
// shell's code, and a type without an application shows the Open With
// chooser and gives 31. A failure is written to the library's own log; the
// result is what was reached before it.
qint32 execute(const ExecuteRequest &request, shell::Desktop &desktop);

} // namespace brantel
