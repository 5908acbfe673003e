// SPDX-License-Identifier: MIT
#include "acadrecording.h"

#include "main/cad/autocadreleases.h"
#include "platform/com/activation.h"
#include "platform/registry/registry.h"

#include <QFile>

namespace sketra::test {

// Sets up the recorder for a test: registers its library, trims the class names to the releases
// wanted, creates running instances and directs the call log to a file. Registration has to come
// before RunningAcad, which creates its object by class name, and an AcadCallLog must be alive
// while calls are made for them to land in its file.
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
    // The library registers all its releases at once, so the unwanted ones are deleted afterwards.
    reg::Registry r;
    for (const sketra::cad::AutoCadRelease &release : sketra::cad::autoCadReleases())
        if (!suffixes.contains(QLatin1String(release.suffix))
            && r.deleteTree(reg::Root::ClassesRoot, sketra::cad::automationClass(release)) != 0)
            return false;
    return true;
}

namespace {

QString className(const QString &suffix)
{
    return QStringLiteral("AutoCAD.Application.") + suffix;
}

} // namespace

RunningAcad::RunningAcad(const QString &suffix)
    : m_app(com::createObject(className(suffix))), m_registration(m_app.get(), com::classIdOf(className(suffix)))
{
}

AcadCallLog::AcadCallLog(const QString &folder)
    : m_path(folder + (folder.endsWith('/') ? "" : "/") + "acad-calls.log"), m_saved(qgetenv("SKETRA_TEST_ACAD_LOG"))
{
    // Removes what an earlier log left in the same folder before calls are directed there.
    clear();
    qputenv("SKETRA_TEST_ACAD_LOG", QFile::encodeName(m_path));
}

AcadCallLog::~AcadCallLog()
{
    // An empty saved value counts as unset, so the variable is removed again.
    if (m_saved.isEmpty())
        qunsetenv("SKETRA_TEST_ACAD_LOG");
    else
        qputenv("SKETRA_TEST_ACAD_LOG", m_saved);
}

QStringList AcadCallLog::calls() const
{
    QFile f(m_path);
    // No file means no call has been written yet, which reads as an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void AcadCallLog::clear() const
{
    QFile::remove(m_path);
}

} // namespace sketra::test
