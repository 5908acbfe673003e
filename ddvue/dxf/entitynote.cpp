// SPDX-License-Identifier: MIT
#include "entitynote.h"

#include <cstring>

namespace ddvue::dxf {

namespace {

// "<…>" cannot be the name of a drawing's own linetype: CAD programs refuse
// '<' and '>' in names.
constexpr char notePrefix[] = "<ddvue ";

} // namespace

QByteArray noteName(std::size_t index) { return notePrefix + QByteArray::number(qulonglong(index)) + '>'; }

std::optional<std::size_t> noteIndex(const char *linetype)
{
    if (!linetype || std::strncmp(linetype, notePrefix, sizeof notePrefix - 1) != 0)
        return std::nullopt;
    const QByteArray rest(linetype + sizeof notePrefix - 1);
    if (!rest.endsWith('>'))
        return std::nullopt;
    bool ok = false;
    const qulonglong index = rest.chopped(1).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return std::size_t(index);
}

} // namespace ddvue::dxf
