// SPDX-License-Identifier: MIT
#include "collection.h"

#include "binding.h"

namespace com {

// Implements the list of automation values, its dispatch table and two helpers that convert to and
// from text lists. Invoke reaches the same virtual members as a direct call. Positions run from 1
// to Count while the storage starts at 0, so access by index checks the range before subtracting
// one.
const InterfaceInfo &ICollection::typeInfo()
{
    // clang-format off
    static const InterfaceInfo info{
        "Collection", ICollection::iid, {
        //                       slot  dispatch id  name     parameters
        method<&ICollection::Add>    (7, 1,          "Add",    {"Item"}),
        method<&ICollection::Count>  (8, 2,          "Count"),
        method<&ICollection::Item>   (9, 0,          "Item",   {"Index"}),
        method<&ICollection::Remove> (10, 3,         "Remove", {"Index"}),
    }};
    // clang-format on
    return info;
}

Collection::Collection(const QStringList &texts)
{
    for (const QString &t : texts)
        m_items.emplace_back(t);
}

Variant Collection::Item(qint32 Index)
{
    // With three items, Index 3 reads m_items[2], while 0 and 4 raise error 9.
    if (Index < 1 || Index > Count())
        throw Error::basic(9, QStringLiteral("Subscript out of range"));
    return m_items[size_t(Index - 1)];
}

void Collection::Remove(qint32 Index)
{
    if (Index < 1 || Index > Count())
        throw Error::basic(9, QStringLiteral("Subscript out of range"));
    // Later items move down by one, so indexes a caller holds beyond this one change.
    m_items.erase(m_items.begin() + (Index - 1));
}

ComPtr<ICollection> newCollection(const QStringList &texts)
{
    return ComPtr<ICollection>(new Collection(texts));
}

QStringList texts(ICollection *c)
{
    QStringList out;
    // A null collection counts as an empty one.
    if (!c)
        return out;
    const qint32 n = c->Count();
    for (qint32 i = 1; i <= n; ++i)
        out << c->Item(i).toText();
    return out;
}

} // namespace com
