// SPDX-License-Identifier: MIT
#include "changes.h"

namespace reg {

// Collects registry edits in call order without applying them; each method appends one entry and
// returns the object, so calls can be chained. Text values go through setString(), which ends in
// setValue() once the type is accepted.
Changes &Changes::createKey(Root root, const QString &path)
{
    m_changes.push_back({Change::Kind::CreateKey, root, path, {}, {}});
    return *this;
}

Changes &Changes::deleteTree(Root root, const QString &path)
{
    m_changes.push_back({Change::Kind::DeleteTree, root, path, {}, {}});
    return *this;
}

Changes &Changes::setValue(Root root, const QString &path, const QString &name, const Value &value)
{
    m_changes.push_back({Change::Kind::SetValue, root, path, name, value});
    return *this;
}

Changes &Changes::setString(Root root, const QString &path, const QString &name, const QString &text, Type type)
{
    if (type != Type::Sz && type != Type::ExpandSz && type != Type::MultiSz) {
        // The refusal is recorded in the list, its reason in the name field, and the text itself
        // is dropped.
        m_changes.push_back({Change::Kind::Refused, root, path,
                             QStringLiteral("type %1 is not a text type").arg(quint32(type)), {}});
        return *this;
    }
    return setValue(root, path, name, Value::fromString(text, type));
}

} // namespace reg
