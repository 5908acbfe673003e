#include "testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdlib>
#include <filesystem>

namespace sketra::test {

QString runRoot()
{
    return QString::fromLocal8Bit(qgetenv("SKETRA_TEST_ROOT"));
}

QString fixturesDir()
{
    QString dir = QString::fromLocal8Bit(qgetenv("SKETRA_FIXTURES"));
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return {};
    return QDir(dir).canonicalPath() + '/';
}

QString binDir()
{
    return QString::fromLocal8Bit(qgetenv("SKETRA_BIN_DIR")) + '/';
}

TestDir::TestDir()
{
    m_path = runRoot() + "/t-" + QUuid::createUuid().toString(QUuid::Id128).left(12) + '/';
    QDir().mkpath(m_path);
}

TestDir::~TestDir()
{
    // By bytes: tests make names that are not UTF-8, which Qt cannot name.
    std::error_code ignored;
    std::filesystem::remove_all(QFile::encodeName(m_path).toStdString(), ignored);
}

QString TestDir::write(const QString &relative, const QByteArray &bytes) const
{
    const QString full = m_path + relative;
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return full;
}

QString TestDir::mkdir(const QString &relative) const
{
    QDir().mkpath(m_path + relative);
    return m_path + relative + (relative.endsWith('/') ? "" : "/");
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace sketra::test
