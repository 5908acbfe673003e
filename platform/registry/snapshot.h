// SPDX-License-Identifier: MIT
#pragma once
// One read of a hive, seen from one root: many lookups for the price of a
// single read of the file, all of them seeing the same moment. Changes made
// after the snapshot was taken are not in it.

#include "key.h"
#include "value.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace reg {

class Snapshot {
public:
    Snapshot(std::shared_ptr<const Key> top, QStringList rootParts)
        : m_top(std::move(top)), m_rootParts(std::move(rootParts))
    {
    }

    // Paths as Registry takes them ("" is the root itself, which exists).
    bool keyExists(const QString &path) const { return find(path) != nullptr; }
    QStringList subKeys(const QString &path) const;
    std::optional<Value> value(const QString &path, const QString &name) const;
    // The text of a Sz, ExpandSz or MultiSz value; nullopt otherwise.
    std::optional<QString> string(const QString &path, const QString &name) const;

private:
    const Key *find(const QString &path) const;

    std::shared_ptr<const Key> m_top;
    QStringList m_rootParts;
};

} // namespace reg
