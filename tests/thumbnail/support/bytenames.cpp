// SPDX-License-Identifier: MIT
#include "bytenames.h"

#include "platform/filenames/filenames.h"

#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sketra::test::bytenames {

// Helpers for tests on file names given as raw bytes, which need not be valid text. Paths go
// straight to the POSIX calls as bytes, while shellWord spells a name in ASCII so that it survives
// the QString inBash passes to bash.
QString text(const QByteArray &bytes) { return filenames::toText(bytes); }

QByteArray decoyOf(const QByteArray &bytes)
{
    QByteArray decoy;
    for (const QChar c : text(bytes)) {
        // Code units in this range become the three UTF-8 bytes of U+FFFD.
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            decoy += "\xEF\xBF\xBD";
        else
            decoy += QString(c).toUtf8();
    }
    return decoy;
}

QByteArray shellWord(const QByteArray &bytes)
{
    QByteArray w = "$'";
    // The cast keeps bytes from 0x80 up from printing as negative numbers; "a b" gives
    // $'\x61\x20\x62'.
    for (const char c : bytes)
        w += "\\x" + QByteArray::number(quint8(c), 16).rightJustified(2, '0');
    return w + "'";
}

ShellRun inBash(const QByteArray &line)
{
    QProcess bash;
    bash.start("/bin/bash", {"-c", QString::fromLatin1(line)});
    bash.waitForFinished(60000);
    return {bash.exitStatus() == QProcess::NormalExit ? bash.exitCode() : -1, bash.readAllStandardOutput(),
            bash.readAllStandardError()};
}

bool write(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    // Closing comes first in the condition, so the descriptor is released even after a short
    // write.
    return ::close(fd) == 0 && ok;
}

std::optional<QByteArray> read(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray content;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        content.append(buffer, n);
    ::close(fd);
    return content;
}

bool exists(const QByteArray &path)
{
    struct stat st{};
    // lstat does not follow links, so a dangling symlink exists too.
    return ::lstat(path.constData(), &st) == 0;
}

} // namespace sketra::test::bytenames
