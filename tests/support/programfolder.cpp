// SPDX-License-Identifier: MIT
#include "programfolder.h"

#include "platform/filenames/filenames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace sketra::test {

namespace {

// The build's file copied to `target` (a text of filenames.h) by its bytes,
// with the source's permissions and the owner's write.
void copyFile(const QString &source, const QString &target)
{
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "build " << source.toStdString() << " first";
    const QByteArray content = in.readAll();
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &st), 0);
    // The owner's read and write bits are added so that a test can change its copy: a source of
    // mode 0444 gives 0644, one of 0555 gives 0755.
    const mode_t mode = (st.st_mode & 07777) | S_IRUSR | S_IWUSR;
    const QByteArray name = filenames::encodeName(target);
    // The mode given here is cut by the umask and ignored when the target already exists, which is
    // why it is set again on the open file below.
    const int fd = ::open(name.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0) << target.toStdString();
    // The outcome is kept instead of asserted at once, because a failing assertion returns from
    // the function and would leave the descriptor open.
    const bool whole = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::fchmod(fd, mode);
    ASSERT_EQ(::close(fd), 0);
    ASSERT_TRUE(whole) << target.toStdString();
}

void makeFolder(const QString &folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(filenames::encodeName(folder).toStdString(), ignored);
}

} // namespace

void copyFromProgramFolder(const QString &folder, const QStringList &names)
{
    makeFolder(folder);
    for (const QString &name : names) {
        // Every program folder starts with the empty catalogue as it ships.
        const QString source = name == QLatin1String("imageDB.dat") ? emptyCatalogue() : binDir() + name;
        // A failed assertion leaves just copyFile, so the loop goes on with the remaining names;
        // the trace tells which name failed.
        SCOPED_TRACE(name.toStdString());
        copyFile(source, folder + u'/' + name);
    }
}

void copyFolderFromProgramFolder(const QString &folder, const QString &name)
{
    const QString source = binDir() + name;
    ASSERT_TRUE(QFileInfo(source).isDir()) << "build " << name.toStdString() << " first";
    makeFolder(folder + u'/' + name);
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // What follows the source path keeps its leading "/": with source "/b/pages", the entry
        // "/b/pages/a/x.txt" lands in "pages/a/x.txt" under the target folder.
        const QString to = folder + u'/' + name + from.mid(source.size());
        if (it.fileInfo().isDir())
            makeFolder(to);
        else
            copyFile(from, to);
    }
}

QString programFolder(const TestDir &dir, const QStringList &names, const QStringList &leaveOut, const QString &name)
{
    QString folder = dir.mkdir(name);
    // The chopped character is the "/" that mkdir's path ends in; the copying below puts its own
    // between folder and name.
    folder.chop(1);
    QStringList copied;
    for (const QString &n : names)
        if (!leaveOut.contains(n))
            copied << n;
    copyFromProgramFolder(folder, copied);
    return folder;
}

QString catalogueCopy(const QString &folder)
{
    copyFromProgramFolder(folder, {QStringLiteral("imageDB.dat")});
    // Either form of the folder gives a path with one "/" before the file name.
    return (folder.endsWith(u'/') ? folder : folder + u'/') + QStringLiteral("imageDB.dat");
}

} // namespace sketra::test
