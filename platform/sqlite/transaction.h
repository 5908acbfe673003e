#pragma once
// A write transaction that is rolled back unless it is committed: a failure
// that unwinds past it never leaves the database locked with half a change.

namespace sqlite {

class Database;

class Transaction {
public:
    // BEGIN IMMEDIATE: the write lock is taken at once, so two writers never
    // deadlock halfway through; a busy database waits for the busy timeout.
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool active() const { return m_active; }

private:
    Database &m_db;
    bool m_active = false;
};

} // namespace sqlite
