// SPDX-License-Identifier: MIT
#include "snapshot.h"

#include "keypath.h"

namespace reg {

// Answers lookups from one shared, read-only key tree. A lookup splits its path, puts the root's
// own parts in front and searches from the top key. A path that cannot be split, or a missing top,
// gives null, which the callers turn into an empty list or nullopt.
const Key *Snapshot::find(const QString &path) const
{
    // Static because its address is returned and must outlive the call.
    static const Key empty;
    QString problem;
    const std::optional<QStringList> parts = splitKeyPath(path, &problem);
    if (!parts || !m_top)
        return nullptr;
    if (const Key *key = m_top->find(m_rootParts + *parts))
        return key;
    // A root always exists, also in a hive that holds nothing yet.
    return parts->isEmpty() ? &empty : nullptr;
}

QStringList Snapshot::subKeys(const QString &path) const
{
    QStringList names;
    if (const Key *key = find(path))
        for (const auto &c : key->children())
            names << c->name();
    return names;
}

std::optional<Value> Snapshot::value(const QString &path, const QString &name) const
{
    const Key *key = find(path);
    const Value *v = key ? key->value(name) : nullptr;
    return v ? std::optional<Value>(*v) : std::nullopt;
}

std::optional<QString> Snapshot::string(const QString &path, const QString &name) const
{
    const std::optional<Value> v = value(path, name);
    if (!v || !v->isString())
        return std::nullopt;
    return v->text();
}

} // namespace reg
