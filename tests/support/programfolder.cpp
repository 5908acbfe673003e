// SPDX-License-Identifier: MIT
#include "programfolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace sketra::test {

void copyFromProgramFolder(const QString &folder, const QStringList &names)
{
    QDir().mkpath(folder);
    for (const QString &name : names) {
        // Every program folder starts with the empty catalogue as it ships.
        const QString source = name == QLatin1String("imageDB.dat") ? emptyCatalogue() : binDir() + name;
        const QString target = QDir(folder).filePath(name);
        EXPECT_TRUE(QFile::exists(source)) << "build " << name.toStdString() << " first";
        EXPECT_TRUE(QFile::copy(source, target)) << name.toStdString();
        QFile::setPermissions(target, QFile::permissions(source) | QFile::ReadOwner | QFile::WriteOwner);
    }
}

QString programFolder(const TestDir &dir, const QStringList &names, const QStringList &leaveOut)
{
    const QString folder = QDir::cleanPath(dir.mkdir("program"));
    QStringList copied;
    for (const QString &name : names)
        if (!leaveOut.contains(name))
            copied << name;
    copyFromProgramFolder(folder, copied);
    return folder;
}

QString catalogueCopy(const QString &folder)
{
    copyFromProgramFolder(folder, {QStringLiteral("imageDB.dat")});
    return QDir(folder).filePath(QStringLiteral("imageDB.dat"));
}

} // namespace sketra::test
