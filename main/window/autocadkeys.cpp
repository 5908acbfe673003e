// SPDX-License-Identifier: MIT
#include "main/window/autocadkeys.h"

#include "main/window/commandtable.h"
#include "main/window/viewercommands.h"

namespace sketra {

namespace {

// Collects the keys of a window's AutoCAD items from its command table. keysOf runs add once for
// the open group and once for the insert group; both passes share releaseItems, while the other
// keys go to a list per group.
template <class Row>
void add(cad::AutoCadItemKeys &keys, std::span<const Row> rows, CommandGroup group, QStringList &groups)
{
    for (const Row &c : rows) {
        if (c.group != group)
            continue;
        // A row gives up to three entries, one for each place that has a key.
        for (const CommandPlace *p : {&c.menu, &c.tool, &c.popup}) {
            if (!p->key)
                continue;
            if (c.perRelease == PerRelease::No)
                groups << QString::fromUtf8(p->key);
            else
                keys.releaseItems.push_back({qint16(c.value), QString::fromUtf8(p->key)});
        }
    }
}

template <class Row>
cad::AutoCadItemKeys keysOf(std::span<const Row> rows)
{
    cad::AutoCadItemKeys k;
    add(k, rows, CommandGroup::OpenCad, k.openGroups);
    add(k, rows, CommandGroup::InsertBlock, k.insertGroups);
    return k;
}

} // namespace

const cad::AutoCadItemKeys &mainAutoCadKeys()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const cad::AutoCadItemKeys keys = keysOf(mainCommands());
    return keys;
}

const cad::AutoCadItemKeys &viewerAutoCadKeys()
{
    static const cad::AutoCadItemKeys keys = keysOf(viewerCommands());
    return keys;
}

} // namespace sketra
