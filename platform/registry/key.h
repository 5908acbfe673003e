// SPDX-License-Identifier: MIT
#pragma once
// One key of a hive held in memory: its name, its values and its subkeys,
// both kept in the order they were made (the order enumeration gives).
// Names are looked up without regard to letter case and keep the case they
// were first given.

#include "value.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace reg {

// Case-insensitive equality of key and value names.
bool sameName(QStringView a, QStringView b);

class Key {
public:
    struct NamedValue {
        QString name; // "" is the key's default value
        Value value;
    };

    explicit Key(QString name = {}) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }

    const std::vector<std::unique_ptr<Key>> &children() const { return m_children; }
    Key *child(QStringView name);
    const Key *child(QStringView name) const;
    // The existing subkey of that name, or a new one added at the end.
    Key &ensureChild(const QString &name);
    bool removeChild(QStringView name);

    // Follows the path below this key; nullptr when a part is missing.
    Key *find(const QStringList &parts);
    const Key *find(const QStringList &parts) const;
    // Follows the path, making every missing key.
    Key &ensure(const QStringList &parts);

    const std::vector<NamedValue> &values() const { return m_values; }
    const Value *value(QStringView name) const;
    // Replaces an existing value in its place (keeping its name's case) or
    // appends a new one. False when the value was already exactly this.
    bool setValue(const QString &name, const Value &value);
    bool removeValue(QStringView name);

    // Takes over the values and subkeys of another key; the name stays.
    void replaceContent(const Key &other);
    bool isEmpty() const { return m_values.empty() && m_children.empty(); }

    std::unique_ptr<Key> clone() const;

private:
    QString m_name;
    std::vector<NamedValue> m_values;
    std::vector<std::unique_ptr<Key>> m_children;
};

} // namespace reg
