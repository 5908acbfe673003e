// SPDX-License-Identifier: MIT
#pragma once
// A thin RAII layer over the ODBC driver manager (unixODBC): handles that
// free themselves and diagnostics turned into automation errors.

#include "platform/com/error.h"

#include <QString>

#include <memory>

namespace ado::odbc {

// A driver manager handle (environment, connection or statement), freed when
// the object goes.
class Handle {
public:
    Handle(short type, void *parent);
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    void *get() const { return m_handle; }
    short type() const { return m_type; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    short m_type;
    void *m_handle = nullptr;
};

// The process's ODBC 3 environment, made on first use.
void *environment();

// The driver's messages for the last call on `handle`, first to last.
QString diagnostics(const Handle &handle);

// An automation error carrying the driver's messages.
com::Error failure(const Handle &handle, const QString &source);

// One connection to a data source.
class Link {
public:
    Link();
    ~Link();
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    // Throws com::Error with the driver's messages when the driver refuses.
    void connect(const QString &odbcText, qint32 loginTimeoutSeconds, const QString &source);
    void disconnect();
    bool connected() const { return m_connected; }
    const Handle &handle() const { return *m_dbc; }

private:
    std::unique_ptr<Handle> m_dbc;
    bool m_connected = false;
};

} // namespace ado::odbc
