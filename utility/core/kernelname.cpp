// SPDX-License-Identifier: MIT
#include "kernelname.h"

#include "pathtext.h"

#include "platform/filenames/filenames.h"

namespace brantel {

// Turns names into bytes for the kernel and looks up the entries they stand for, trying the exact
// name before any shortened one.
std::optional<QByteArray> kernelName(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    return filenames::toBytes(name);
}

std::optional<Entry> existingEntry(const QString &name)
{
    Entry e{};
    if (const std::optional<QByteArray> bytes = kernelName(name); bytes && ::stat(bytes->constData(), &e.status) == 0) {
        e.bytes = *bytes;
        return e;
    }
    // The length check keeps "/" from being shortened to an empty name.
    if (name.size() < 2 || !pathtext::isSeparator(name.back()))
        return std::nullopt;
    if (const std::optional<QByteArray> bytes = kernelName(name.chopped(1));
        bytes && ::stat(bytes->constData(), &e.status) == 0) {
        e.bytes = *bytes;
        return e;
    }
    return std::nullopt;
}

QString kernelFolder(const QString &name)
{
    // Without a "/" the index is -1, so left(0) gives "".
    return name.left(name.lastIndexOf(u'/') + 1);
}

} // namespace brantel
