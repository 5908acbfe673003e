// SPDX-License-Identifier: MIT
#include "key.h"

#include <algorithm>

namespace reg {

// Keeps subkeys and values in vectors that are searched from the front with sameName, so a lookup
// takes time in proportion to the number of entries. find and ensure walk a path by repeating the
// one-level step of child and ensureChild. Each subkey sits behind a unique_ptr, so a Key pointer
// stays valid while its parent's list grows; a pointer from value() may dangle once the values
// change.
bool sameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

Key *Key::child(QStringView name)
{
    for (auto &c : m_children)
        if (sameName(c->m_name, name))
            return c.get();
    return nullptr;
}

const Key *Key::child(QStringView name) const
{
    // The search itself modifies nothing, so the cast only saves a second copy of the loop.
    return const_cast<Key *>(this)->child(name);
}

Key &Key::ensureChild(const QString &name)
{
    if (Key *existing = child(name))
        return *existing;
    m_children.push_back(std::make_unique<Key>(name));
    return *m_children.back();
}

bool Key::removeChild(QStringView name)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const auto &c) { return sameName(c->m_name, name); });
    if (it == m_children.end())
        return false;
    // The subkey owns everything below it, so the whole subtree goes and pointers into it dangle.
    m_children.erase(it);
    return true;
}

Key *Key::find(const QStringList &parts)
{
    // An empty path leaves k at this key, so it finds the key itself.
    Key *k = this;
    for (const QString &p : parts) {
        k = k->child(p);
        if (!k)
            return nullptr;
    }
    return k;
}

const Key *Key::find(const QStringList &parts) const
{
    return const_cast<Key *>(this)->find(parts);
}

Key &Key::ensure(const QStringList &parts)
{
    Key *k = this;
    for (const QString &p : parts)
        k = &k->ensureChild(p);
    return *k;
}

const Value *Key::value(QStringView name) const
{
    for (const NamedValue &v : m_values)
        if (sameName(v.name, name))
            return &v.value;
    return nullptr;
}

bool Key::setValue(const QString &name, const Value &value)
{
    for (NamedValue &v : m_values) {
        if (sameName(v.name, name)) {
            // Equal data under a name in another letter case also counts as unchanged.
            if (v.value == value)
                return false;
            v.value = value;
            return true;
        }
    }
    m_values.push_back({name, value});
    return true;
}

bool Key::removeValue(QStringView name)
{
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [&](const NamedValue &v) { return sameName(v.name, name); });
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

void Key::replaceContent(const Key &other)
{
    // The copy is complete before anything is overwritten, since `other` may lie below this key
    // and would be destroyed by the assignments.
    std::unique_ptr<Key> copy = other.clone();
    m_values = std::move(copy->m_values);
    m_children = std::move(copy->m_children);
}

std::unique_ptr<Key> Key::clone() const
{
    auto k = std::make_unique<Key>(m_name);
    k->m_values = m_values;
    k->m_children.reserve(m_children.size());
    for (const auto &c : m_children)
        k->m_children.push_back(c->clone());
    return k;
}

} // namespace reg
