// SPDX-License-Identifier: MIT
#include "main/catalogue/storedname.h"

#include "platform/filenames/filenames.h"

#include <QByteArray>

namespace sketra::catalogue {

QVariant storedName(const QString &path)
{
    if (!filenames::holdsRawBytes(path))
        return path;
    // A path that cannot name a file (a NUL in it) has no bytes; its text,
    // cut at nothing, is what the statement finds (no file's row).
    const std::optional<QByteArray> bytes = filenames::toBytes(path);
    return bytes ? QVariant(*bytes) : QVariant(path);
}

QString pathFromStored(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return filenames::toText(value.toByteArray());
    return value.toString();
}

} // namespace sketra::catalogue
