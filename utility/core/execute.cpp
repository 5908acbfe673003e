#include "execute.h"

#include "commandline.h"
#include "errorreport.h"
#include "kernelname.h"
#include "log.h"

#include "platform/filenames/filenames.h"
#include "platform/shell/desktop.h"

#include <QProcess>
#include <QStandardPaths>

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

bool statName(const QString &name, struct stat &st)
{
    const std::optional<QByteArray> bytes = kernelName(name);
    return bytes && ::stat(bytes->constData(), &st) == 0;
}

// The program a name stands for, the same with and without waiting: a name
// with a folder is itself, a bare name is looked for along PATH only (never
// in the current folder).
QString resolveProgram(const QString &name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return name;
    return QStandardPaths::findExecutable(name);
}

// A program start and the desktop take names as texts and encode them
// themselves; a name holding bytes that are not UTF-8 would reach them as
// another name, so it is refused instead.
bool canHandOn(const ExecuteRequest &r)
{
    return !filenames::holdsRawBytes(r.fileName) && !filenames::holdsRawBytes(r.parameter);
}

qint32 runAndWait(const ExecuteRequest &r)
{
    const QString program = resolveProgram(r.fileName);
    struct stat st{};
    if (program.isEmpty() || !statName(program, st)) {
        report(kFileNotFound, r.fileName);
        return 0;
    }
    if (!isExecutableFile(st)) {
        report(kAccessError, r.fileName);
        return 0;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(splitCommandLine(r.parameter));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) {
        report(kCannotStart, r.fileName + QStringLiteral(" (") + process.errorString() + u')');
        return 0;
    }
    process.waitForFinished(-1);
    return 0;
}

qint32 openWithoutWaiting(const ExecuteRequest &r, shell::Desktop &desktop)
{
    struct stat st{};
    const QString program = resolveProgram(r.fileName);
    if (!program.isEmpty() && statName(program, st) && isExecutableFile(st)) {
        QProcess process;
        process.setProgram(program);
        process.setArguments(splitCommandLine(r.parameter));
        if (process.startDetached())
            return shellcode::Opened;
        report(kCannotStart, r.fileName);
        return shellcode::BadFormat;
    }
    // Anything else that is there is a document for the desktop.
    if (!statName(r.fileName, st))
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
    if (!canHandOn(request)) {
        report(kBadFileName, request.fileName);
        return request.wait ? 0 : shellcode::FileNotFound;
    }
    return request.wait ? runAndWait(request) : openWithoutWaiting(request, desktop);
}

} // namespace brantel
