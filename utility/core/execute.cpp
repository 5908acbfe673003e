// SPDX-License-Identifier: MIT
#include "execute.h"

#include "commandline.h"
#include "errorreport.h"
#include "errors.h"
#include "kernelname.h"
#include "programstart.h"

#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"
#include "platform/shell/desktop.h"

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace brantel {

namespace {

// A failed start is reported as the run-time error of its row, with the name
// (and the system's reason) after the row's text.
void report(RuntimeError error, QString detail)
{
    // One line each for the number and for source and description together.
    detail.replace(u'\r', u' ').replace(u'\n', u' ');
    writeErrorReport(ReportingMember::FileExecute, caughtError(runtimeError(error, detail)));
}

// A program and its arguments as the kernel gets them: the caller's bytes.
struct ProgramStart {
    QByteArray name;                 // the name as given
    QByteArray program;              // after the PATH search; empty when none was found
    std::vector<QByteArray> arguments;
};

// Nothing when a name or an argument cannot cross as bytes (a NUL in it).
std::optional<ProgramStart> programStart(const ExecuteRequest &r)
{
    const std::optional<QByteArray> name = r.fileName.isEmpty() ? QByteArray() : kernelName(r.fileName);
    if (!name)
        return std::nullopt;
    ProgramStart start{*name, findProgram(*name), {}};
    for (const QString &argument : splitCommandLine(r.parameter)) {
        const std::optional<QByteArray> bytes = filenames::toBytes(argument);
        if (!bytes)
            return std::nullopt;
        start.arguments.push_back(*bytes);
    }
    return start;
}

QString startFailure(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

qint32 runAndWait(const ExecuteRequest &r)
{
    const std::optional<ProgramStart> start = programStart(r);
    if (!start) {
        report(RuntimeError::BadFileName, r.fileName);
        return 0;
    }
    struct stat st{};
    if (start->program.isEmpty() || ::stat(start->program.constData(), &st) != 0) {
        report(RuntimeError::FileNotFound, r.fileName);
        return 0;
    }
    if (!filenames::isProgramAt(AT_FDCWD, start->program.constData())) {
        report(RuntimeError::PathFileAccess, r.fileName);
        return 0;
    }
    if (const StartOutcome outcome = brantel::runAndWait(start->program, start->arguments); !outcome)
        report(RuntimeError::InvalidCall, r.fileName + QStringLiteral(" (") + startFailure(outcome.error) + u')');
    return 0;
}

qint32 openWithoutWaiting(const ExecuteRequest &r, shell::Desktop &desktop)
{
    const std::optional<ProgramStart> start = programStart(r);
    if (!start) {
        report(RuntimeError::BadFileName, r.fileName);
        return shellcode::FileNotFound;
    }
    struct stat st{};
    if (!start->program.isEmpty() && filenames::isProgramAt(AT_FDCWD, start->program.constData())) {
        if (startDetached(start->program, start->arguments))
            return shellcode::Opened;
        report(RuntimeError::InvalidCall, r.fileName);
        return shellcode::BadFormat;
    }
    // Anything else that is there is a document for the desktop.
    if (start->name.isEmpty() || ::stat(start->name.constData(), &st) != 0)
        return shellcode::FileNotFound;
    const shell::OpenResult opened = desktop.openWithDefault(r.fileName);
    switch (opened.status) {
    case shell::OpenStatus::Opened:
        return shellcode::Opened;
    case shell::OpenStatus::NoApplication:
        desktop.chooseApplication(r.fileName);
        return shellcode::NoAssociation;
    case shell::OpenStatus::Failed:
        break;
    }
    // The associated program would not start: let the user pick another.
    report(RuntimeError::InvalidCall, r.fileName + QStringLiteral(" (") + opened.message + u')');
    desktop.chooseApplication(r.fileName);
    return shellcode::AccessDenied;
}

} // namespace

qint32 execute(const ExecuteRequest &request, shell::Desktop &desktop)
{
    return request.wait ? runAndWait(request) : openWithoutWaiting(request, desktop);
}

} // namespace brantel
