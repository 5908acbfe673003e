// SPDX-License-Identifier: MIT
#include "execute.h"

#include "commandline.h"
#include "errorreport.h"
#include "kernelname.h"
#include "log.h"
#include "programstart.h"

#include "platform/filenames/filenames.h"
#include "platform/shell/desktop.h"

#include <cstring>

#include <sys/stat.h>

namespace brantel {

namespace {

// Basic run-time errors a failed start is reported as.
struct StartError {
    qint32 number;
    const char *text;
};
constexpr StartError kFileNotFound{53, "File not found"};
constexpr StartError kAccessError{75, "Path/File access error"};
constexpr StartError kCannotStart{5, "Invalid procedure call or argument"};
constexpr StartError kBadFileName{52, "Bad file name or number"};

void report(const StartError &error, const QString &detail)
{
    // One line each for the number and for source and description together.
    QString description = QLatin1String(error.text) + QStringLiteral(": ") + detail;
    description.replace(u'\r', u' ').replace(u'\n', u' ');
    writeErrorReport(ReportingMember::FileExecute, {error.number, Log::libraryTitle(), description});
}

bool isExecutableFile(const struct stat &st) { return S_ISREG(st.st_mode) && (st.st_mode & 0111); }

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
        report(kBadFileName, r.fileName);
        return 0;
    }
    struct stat st{};
    if (start->program.isEmpty() || ::stat(start->program.constData(), &st) != 0) {
        report(kFileNotFound, r.fileName);
        return 0;
    }
    if (!isExecutableFile(st)) {
        report(kAccessError, r.fileName);
        return 0;
    }
    if (const StartOutcome outcome = brantel::runAndWait(start->program, start->arguments); !outcome)
        report(kCannotStart, r.fileName + QStringLiteral(" (") + startFailure(outcome.error) + u')');
    return 0;
}

qint32 openWithoutWaiting(const ExecuteRequest &r, shell::Desktop &desktop)
{
    const std::optional<ProgramStart> start = programStart(r);
    if (!start) {
        report(kBadFileName, r.fileName);
        return shellcode::FileNotFound;
    }
    struct stat st{};
    if (!start->program.isEmpty() && ::stat(start->program.constData(), &st) == 0 && isExecutableFile(st)) {
        if (startDetached(start->program, start->arguments))
            return shellcode::Opened;
        report(kCannotStart, r.fileName);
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
    report(kCannotStart, r.fileName + QStringLiteral(" (") + opened.message + u')');
    desktop.chooseApplication(r.fileName);
    return shellcode::AccessDenied;
}

} // namespace

qint32 execute(const ExecuteRequest &request, shell::Desktop &desktop)
{
    return request.wait ? runAndWait(request) : openWithoutWaiting(request, desktop);
}

} // namespace brantel
