// SPDX-License-Identifier: MIT
#pragma once
// Reading a window's tool tables in tests: the keys a holder holds, and a
// tool by its key.

#include "platform/controls/smartui.h"

#include <QString>
#include <QStringList>

#include <span>

namespace sketra::test {

// The keys of the tools standing in `parent` (the top level for null), in
// table order.
inline QStringList keysOf(std::span<const controls::ToolSpec> tools, const char *parent = nullptr)
{
    QStringList out;
    for (const controls::ToolSpec &t : tools)
        if ((parent == nullptr && t.parent == nullptr) || (parent && t.parent && QString(t.parent) == parent))
            out << t.key;
    return out;
}

// The tool with this key; null when there is none.
inline const controls::ToolSpec *findTool(std::span<const controls::ToolSpec> tools, const QString &key)
{
    for (const controls::ToolSpec &t : tools)
        if (key == t.key)
            return &t;
    return nullptr;
}

} // namespace sketra::test
