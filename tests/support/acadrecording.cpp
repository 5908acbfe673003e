#include "acadrecording.h"

#include "platform/com/activation.h"
#include "platform/registry/registry.h"

#include <QFile>

namespace sketra::test {

namespace {

const QStringList kAllSuffixes{"14", "15", "15.1", "16", "16.1", "16.2", "17", "17.1", "17.2"};

} // namespace

QString acadRecorderLibrary()
{
    return QStringLiteral(SKETRA_ACADRECORDER);
}

bool registerAcadReleases(const QStringList &suffixes)
{
    try {
        const com::LibraryExports &lib = com::loadLibrary(acadRecorderLibrary());
        if (!lib.registerServer || com::failed(lib.registerServer()))
            return false;
    } catch (const com::Error &) {
        return false;
    }
    reg::Registry r;
    for (const QString &s : kAllSuffixes)
        if (!suffixes.contains(s) && r.deleteTree(reg::Root::ClassesRoot, "AutoCAD.Application." + s) != 0)
            return false;
    return true;
}

AcadCallLog::AcadCallLog(const QString &folder)
    : m_path(folder + (folder.endsWith('/') ? "" : "/") + "acad-calls.log"), m_saved(qgetenv("SKETRA_TEST_ACAD_LOG"))
{
    clear();
    qputenv("SKETRA_TEST_ACAD_LOG", QFile::encodeName(m_path));
}

AcadCallLog::~AcadCallLog()
{
    if (m_saved.isEmpty())
        qunsetenv("SKETRA_TEST_ACAD_LOG");
    else
        qputenv("SKETRA_TEST_ACAD_LOG", m_saved);
}

QStringList AcadCallLog::calls() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void AcadCallLog::clear() const
{
    QFile::remove(m_path);
}

} // namespace sketra::test
