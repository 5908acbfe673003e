// SPDX-License-Identifier: MIT
#include "rawnames.h"

#include "platform/filenames/filenames.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sketra::test {

// Converts names between bytes and text, and runs shell lines and file operations on names that
// are not UTF-8. The file helpers hand the bytes straight to POSIX calls, so no text encoding can
// turn a name into its decoy.
QString textOf(const QByteArray &bytes) { return filenames::toText(bytes); }

QByteArray decoyOf(const QByteArray &bytes) { return QFile::encodeName(textOf(bytes)); }

QByteArray shellWord(const QByteArray &bytes)
{
    QByteArray w = "$'";
    // The cast keeps bytes from 80 up from counting as negative, and the padding gives two digits
    // each: B2 0A becomes $'\xb2\x0a'.
    for (const char c : bytes)
        w += "\\x" + QByteArray::number(quint8(c), 16).rightJustified(2, '0');
    return w + "'";
}

ShellRun inBash(const QByteArray &line)
{
    QProcess bash;
    // Words from shellWord are plain ASCII, so they pass Qt's argument encoding unchanged and bash
    // itself makes the raw bytes.
    bash.start("/bin/bash", {"-c", QString::fromLatin1(line)});
    bash.waitForFinished(60000);
    return {bash.exitStatus() == QProcess::NormalExit ? bash.exitCode() : -1, bash.readAllStandardOutput(),
            bash.readAllStandardError()};
}

void writeBytes(const QByteArray &path, const QByteArray &content, mode_t mode)
{
    const int fd = ::open(path.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0) << path.toStdString();
    // The descriptor is closed before the result is asserted, since a failing assertion returns
    // here.
    const bool whole = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ASSERT_EQ(::close(fd), 0) << path.toStdString();
    ASSERT_TRUE(whole) << path.toStdString();
    ::chmod(path.constData(), mode);
}

QByteArray contentOf(const QByteArray &path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, n);
    ::close(fd);
    return out;
}

bool there(const QByteArray &path)
{
    struct stat st{};
    return ::lstat(path.constData(), &st) == 0;
}

} // namespace sketra::test
