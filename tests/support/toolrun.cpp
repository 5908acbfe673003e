// SPDX-License-Identifier: MIT
#include "toolrun.h"

#include "testenv.h"

#include <QFileInfo>
#include <QProcess>

namespace sketra::test {

ToolRun tool(const QString &name, const QStringList &args)
{
    QProcess p;
    // No shell is involved, so each argument arrives whole and needs no quoting.
    p.start(binDir() + name, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString libraryPath(const QString &fileName)
{
    // Links are resolved, and a file that does not exist gives an empty text.
    return QFileInfo(binDir() + fileName).canonicalFilePath();
}

} // namespace sketra::test
