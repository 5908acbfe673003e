// SPDX-License-Identifier: MIT
#include "main/catalogue/dwgversion.h"

#include "platform/filenames/regularfile.h"

#include <cerrno>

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
    // Only a regular file is read, opened without waiting on a FIFO; by the
    // name's own bytes: a GBK name is read, never the file its U+FFFD
    // spelling names.
    const filenames::RegularFile file = filenames::openRegular(path);
    if (!file)
        return notDwgText();
    char header[HeaderSize] = {};
    qsizetype got = 0;
    while (got < HeaderSize) {
        const ssize_t n = ::read(file.descriptor.get(), header + got, size_t(HeaderSize - got));
        if (n > 0)
            got += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return dwgVersionOf(QByteArrayView(header, got));
}

} // namespace sketra::catalogue
