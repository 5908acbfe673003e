// SPDX-License-Identifier: MIT
#pragma once
// A collection of automation values with a 1-based Item, as Basic's own.
// Members that fill a collection add to the caller's and leave its existing
// items alone.

#include "dispatch.h"

#include <QStringList>

namespace com {

class ICollection : public IDispatch {
public:
    static constexpr Guid iid = guid("{6f0a3a53-5b2f-4b57-9a86-0e3c1d6a2b91}");
    static constexpr const char *interfaceName = "Collection";
    static const InterfaceInfo &typeInfo();

    virtual void Add(const Variant &Item) = 0;
    virtual qint32 Count() = 0;
    virtual Variant Item(qint32 Index) = 0;   // 1-based; error 9 outside
    virtual void Remove(qint32 Index) = 0;

protected:
    ~ICollection() = default;
};

class Collection final : public Dispatch<ICollection> {
public:
    Collection() = default;
    explicit Collection(const QStringList &texts);

    void Add(const Variant &Item) override { m_items.push_back(Item); }
    qint32 Count() override { return qint32(m_items.size()); }
    Variant Item(qint32 Index) override;
    void Remove(qint32 Index) override;

private:
    std::vector<Variant> m_items;
};

// A new collection holding the texts.
ComPtr<ICollection> newCollection(const QStringList &texts = {});
// Every item as text.
QStringList texts(ICollection *c);

} // namespace com
