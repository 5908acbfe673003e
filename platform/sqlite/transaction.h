// SPDX-License-Identifier: MIT
#pragma once
// A write transaction that is rolled back unless it is committed: a failure
// that unwinds past it never leaves the database locked with half a change.
// Begun inside another transaction it is a savepoint of that one: its
// commit keeps its changes for the outer one to commit, its rollback undoes
// only them.

namespace sqlite {

class Database;

class Transaction {
public:
    enum class Kind {
        // BEGIN IMMEDIATE: the write lock is taken at once, so two writers
        // never deadlock halfway through; a busy database waits for the busy
        // timeout.
        Write,
        // BEGIN: several reads see the same rows; writers are held off only
        // while it lasts.
        Read,
    };

    explicit Transaction(Database &db, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool active() const { return m_active; }

private:
    Database &m_db;
    bool m_active = false;
    bool m_nested = false;
};

} // namespace sqlite
