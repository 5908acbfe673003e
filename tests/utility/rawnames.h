// SPDX-License-Identifier: MIT
#pragma once
// Names as they arrive from Chinese Windows: GBK bytes, which are not UTF-8,
// each beside a decoy whose name is the U+FFFD spelling of the same bytes
// (what Qt's own name encoding makes of them). A member that loses the bytes
// reaches the decoy; one that keeps them never touches it.

#include "platform/filenames/filenames.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sketra::test {

// 测试 and 中国 in GBK; neither is valid UTF-8 (many GBK names happen to be,
// 图纸 among them).
inline const QByteArray kGbkTest("\xb2\xe2\xca\xd4");
inline const QByteArray kGbkChina("\xd6\xd0\xb9\xfa");

// The bytes a lossy encoding gives for the name kept as text.
inline QByteArray decoyOf(const QByteArray &bytes) { return QFile::encodeName(filenames::toText(bytes)); }

inline void writeBytes(const QByteArray &path, const QByteArray &content, mode_t mode = 0644)
{
    const int fd = ::open(path.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
    ::chmod(path.constData(), mode);
}

// The whole content of a file named by bytes; empty when it cannot be read.
inline QByteArray contentOf(const QByteArray &path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, n);
    ::close(fd);
    return out;
}

inline bool there(const QByteArray &path)
{
    struct stat st{};
    return ::lstat(path.constData(), &st) == 0;
}

} // namespace sketra::test
