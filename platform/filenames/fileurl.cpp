// SPDX-License-Identifier: MIT
#include "fileurl.h"

#include "filenames.h"

namespace filenames {

// Names become file: URLs and come back through the kernel's bytes, percent-encoded, in both
// directions.
QUrl fileUrl(QStringView name)
{
    const std::optional<QByteArray> bytes = toBytes(name);
    if (!bytes || !bytes->startsWith('/'))
        return {};
    // Slashes are exempt from the encoding, so the path keeps its parts.
    return QUrl::fromEncoded("file://" + bytes->toPercentEncoding("/"), QUrl::StrictMode);
}

QString nameOfUrl(const QUrl &url)
{
    if (!url.isLocalFile() || !url.host().isEmpty())
        return {};
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing.
    return toText(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace filenames
