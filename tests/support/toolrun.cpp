#include "toolrun.h"

#include "testenv.h"

#include <QFileInfo>
#include <QProcess>

namespace sketra::test {

ToolRun runTool(const QString &name, const QStringList &args)
{
    QProcess p;
    p.start(binDir() + name, args);
    const bool ended = p.waitForFinished(60000);
    return {ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString brantelLibrary()
{
    return QFileInfo(binDir() + QStringLiteral("libbrantel.so")).canonicalFilePath();
}

} // namespace sketra::test
