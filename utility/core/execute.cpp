#include "execute.h"

#include "commandline.h"
#include "errorreport.h"
#include "log.h"

#include "platform/shell/desktop.h"

#include <QFile>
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

void report(const StartError &error, const QString &detail)
{
    // One line each for the number and for source and description together.
    QString description = QLatin1String(error.text) + QStringLiteral(": ") + detail;
    description.replace(u'\r', u' ').replace(u'\n', u' ');
    writeErrorReport(ReportingMember::FileExecute, {error.number, Log::libraryTitle(), description});
}

bool isExecutableFile(const struct stat &st) { return S_ISREG(st.st_mode) && (st.st_mode & 0111); }

// The program a name stands for: a name with a folder is itself, a bare name
// is looked for along PATH.
QString resolveProgram(const QString &name)
{
    if (name.contains(u'/'))
        return name;
    return QStandardPaths::findExecutable(name);
}

qint32 runAndWait(const ExecuteRequest &r)
{
    const QString program = resolveProgram(r.fileName);
    struct stat st{};
    if (program.isEmpty() || ::stat(QFile::encodeName(program).constData(), &st) != 0) {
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
    if (r.fileName.isEmpty() || ::stat(QFile::encodeName(r.fileName).constData(), &st) != 0)
        return shellcode::FileNotFound;
    if (isExecutableFile(st)) {
        QProcess process;
        process.setProgram(r.fileName);
        process.setArguments(splitCommandLine(r.parameter));
        if (process.startDetached())
            return shellcode::Opened;
        report(kCannotStart, r.fileName);
        return shellcode::BadFormat;
    }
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
