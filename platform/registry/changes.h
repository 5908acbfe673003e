// SPDX-License-Identifier: MIT
#pragma once
// Changes to the registry made together (Registry::apply): they are applied
// in the order they were added, inside one lock of the hive, and written
// with one temporary file and one rename — or not at all, when one of them
// fails or the hive already holds every one of them. Writing many values
// one call at a time would lock, rewrite and flush the whole hive for each.
//
// Every change of one batch must be in the same hive (user.reg or
// system.reg, see registry.h).

#include "regtypes.h"
#include "value.h"

#include <QString>

#include <vector>

namespace reg {

class Changes {
public:
    // As Registry::createKey, deleteTree, setValue and setString.
    Changes &createKey(Root root, const QString &path);
    Changes &deleteTree(Root root, const QString &path);
    Changes &setValue(Root root, const QString &path, const QString &name, const Value &value);
    Changes &setString(Root root, const QString &path, const QString &name, const QString &text,
                       Type type = Type::Sz);

    bool isEmpty() const { return m_changes.empty(); }
    int size() const { return int(m_changes.size()); }

    struct Change {
        enum class Kind { CreateKey, DeleteTree, SetValue, Refused };
        Kind kind;
        Root root;
        QString path;
        QString name;  // the value's name, or why the change is refused
        Value value;
    };
    const std::vector<Change> &changes() const { return m_changes; }

private:
    std::vector<Change> m_changes;
};

} // namespace reg
