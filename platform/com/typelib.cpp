// SPDX-License-Identifier: MIT
#include "typelib.h"

namespace com {

// Searches a library's class table by id or by text and lists its interface members for dumps;
// both finders return the first match in table order, as a pointer into that table, or null.
const CoClassInfo *TypeLibInfo::findClass(const Guid &clsid) const
{
    for (const CoClassInfo &c : classes)
        if (c.clsid == clsid)
            return &c;
    return nullptr;
}

const CoClassInfo *TypeLibInfo::findClass(QStringView progIdOrName) const
{
    for (const CoClassInfo &c : classes)
        if (c.progId.compare(progIdOrName, Qt::CaseInsensitive) == 0
            || c.name.compare(progIdOrName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList dumpTypeLib(const TypeLibInfo &lib)
{
    // Indexed by the number of the member's kind: 1, 2 and 4 have words, while the gaps at 0 and 3
    // are empty.
    static const char *const kinds[] = {"", "method", "get", "", "put"};
    QStringList lines;
    for (auto infoOf : lib.interfaces) {
        const InterfaceInfo &itf = infoOf();
        for (const MemberInfo &m : itf.members)
            lines << QStringLiteral("%1 %2 0x%3 %4 %5")
                         .arg(itf.name)
                         .arg(m.slot)
                         .arg(quint32(m.dispid), 8, 16, QChar(u'0'))
                         .arg(QString::fromLatin1(kinds[int(m.kind)]), m.name);
    }
    return lines;
}

} // namespace com
