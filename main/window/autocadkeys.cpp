#include "main/window/autocadkeys.h"

#include "main/window/commandtable.h"

namespace sketra {

namespace {

void add(cad::AutoCadItemKeys &keys, CommandGroup group, QStringList &groups)
{
    for (const Command *c : groupRows(group)) {
        for (const CommandPlace *p : {&c->menu, &c->tool, &c->popup}) {
            if (!p->key)
                continue;
            if (c->perRelease == PerRelease::No)
                groups << QString::fromUtf8(p->key);
            else
                keys.releaseItems.push_back({qint16(c->value), QString::fromUtf8(p->key)});
        }
    }
}

} // namespace

const cad::AutoCadItemKeys &mainAutoCadKeys()
{
    static const cad::AutoCadItemKeys keys = [] {
        cad::AutoCadItemKeys k;
        add(k, CommandGroup::OpenCad, k.openGroups);
        add(k, CommandGroup::InsertBlock, k.insertGroups);
        return k;
    }();
    return keys;
}

} // namespace sketra
