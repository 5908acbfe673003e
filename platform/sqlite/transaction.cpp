// SPDX-License-Identifier: MIT
#include "transaction.h"

#include "database.h"

namespace sqlite {

Transaction::Transaction(Database &db, Kind kind) : m_db(db), m_nested(db.inTransaction())
{
    if (m_nested)
        m_db.execute(QStringLiteral("SAVEPOINT nested"));
    else
        m_db.execute(kind == Kind::Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (const Error &) {
        // The engine rolls back on its own when a statement failed hard; a
        // second rollback then has nothing to undo.
    }
}

void Transaction::commit()
{
    m_db.execute(m_nested ? QStringLiteral("RELEASE nested") : QStringLiteral("COMMIT"));
    m_active = false;
}

void Transaction::rollback()
{
    m_active = false;
    if (!m_db.inTransaction())
        return;
    m_db.execute(m_nested ? QStringLiteral("ROLLBACK TO nested; RELEASE nested") : QStringLiteral("ROLLBACK"));
}

} // namespace sqlite
