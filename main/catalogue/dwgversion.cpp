// SPDX-License-Identifier: MIT
#include "main/catalogue/dwgversion.h"

#include "platform/filenames/filenames.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sketra::catalogue {

namespace {

struct DwgVersionRow {
    char mark[3];  // bytes 5 and 6 of the file
    const char *release;
};

// clang-format off
constexpr DwgVersionRow DwgVersionTable[] = {
    {"02", "2.5"},
    {"03", "2.6"},
    {"04", "9"},
    {"06", "10"},
    {"09", "11/12"},
    {"12", "13"},
    {"14", "14"},
    {"15", "2000-2002"},
    {"18", "2004-2006"},
    {"21", "2007-2009"},
};
// clang-format on

constexpr qsizetype HeaderSize = 12;

} // namespace

QString notDwgText()
{
    return QStringLiteral("非Dwg格式文件");
}

QString dwgVersionOf(QByteArrayView header)
{
    if (header.size() < 6)
        return notDwgText();
    const char a = header[4];
    const char b = header[5];
    for (const DwgVersionRow &row : DwgVersionTable) {
        if (row.mark[0] == a && row.mark[1] == b)
            return QLatin1String(row.release);
    }
    return notDwgText();
}

QString GetDwgVersion(const QString &path)
{
    const std::optional<QByteArray> name = filenames::toBytes(path);
    if (path.isEmpty() || !name)
        return notDwgText();
    // Non-blocking, so that opening a FIFO does not wait for a writer; only
    // regular files are read at all. The name's own bytes: a GBK name is read,
    // never the file its U+FFFD spelling names.
    const int fd = ::open(name->constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return notDwgText();
    char header[HeaderSize] = {};
    qsizetype got = 0;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (got < HeaderSize) {
            const ssize_t n = ::read(fd, header + got, size_t(HeaderSize - got));
            if (n > 0)
                got += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break;
        }
    }
    ::close(fd);
    return dwgVersionOf(QByteArrayView(header, got));
}

} // namespace sketra::catalogue
