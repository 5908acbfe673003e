// SPDX-License-Identifier: MIT
#include "odbcdrivers.h"

#include "testenv.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace sketra::test {

// Checks that both driver files exist before touching anything, then writes a driver list naming
// them into the run's folder and sets the environment variables that lead unixODBC to it.
bool registerOdbcDrivers()
{
    const QString sqlite = QStringLiteral(SKETRA_SQLITE_ODBC_DRIVER);
    const QString tds = QStringLiteral(SKETRA_TDS_ODBC_DRIVER);
    if (!QFileInfo(sqlite).isFile() || !QFileInfo(tds).isFile())
        return false;
    const QString folder = runRoot() + QStringLiteral("/odbc");
    QDir().mkpath(folder);
    QFile list(folder + QStringLiteral("/odbcinst.ini"));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    list.write(("[SQLite3]\nDriver=" + sqlite + "\n\n[FreeTDS]\nDriver=" + tds + "\n").toUtf8());
    list.close();
    QFile(folder + QStringLiteral("/odbc.ini")).open(QIODevice::WriteOnly);
    // ODBCSYSINI names the folder and ODBCINSTINI the file within it; the 1 replaces values
    // already set.
    setenv("ODBCSYSINI", QFile::encodeName(folder).constData(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    return true;
}

} // namespace sketra::test
