// SPDX-License-Identifier: MIT
#include "odbc.h"

#include <QStringList>

#include <sql.h>
#include <sqlext.h>

namespace ado::odbc {

// Wraps ODBC handles so that they are freed with their owners, opens connections and turns driver
// diagnostics into com::Error. A Link allocates its connection handle under the shared
// environment, connect() uses that handle, and statements are later allocated under it. When a
// call fails, failure() gathers its records through diagnostics(), so it must run before another
// ODBC call on the same handle replaces them.
Handle::Handle(short type, void *parent) : m_type(type)
{
    SQLHANDLE h = SQL_NULL_HANDLE;
    if (SQL_SUCCEEDED(SQLAllocHandle(type, parent, &h)))
        m_handle = h;
}

Handle::~Handle()
{
    if (m_handle)
        SQLFreeHandle(m_type, m_handle);
}

void *environment()
{
    // Kept for the life of the process, as the driver manager's own pool is.
    static Handle *env = [] {
        auto *h = new Handle(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
        // The version must be set before a connection handle is allocated under this environment;
        // the driver manager refuses the allocation otherwise.
        if (*h)
            SQLSetEnvAttr(h->get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env->get();
}

QString diagnostics(const Handle &handle)
{
    QStringList messages;
    if (!handle)
        return {};
    // Records are numbered from 1; the first number past the last record makes SQLGetDiagRec fail,
    // which ends the loop.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN r = SQLGetDiagRec(handle.type(), handle.get(), i, state, &native, text, sizeof text, &length);
        if (!SQL_SUCCEEDED(r))
            break;
        const QString message = QString::fromUtf8(reinterpret_cast<const char *>(text)).trimmed();
        // Drivers repeat a message once per layer that saw it.
        if (!message.isEmpty() && !messages.contains(message))
            messages << message;
    }
    return messages.join(u' ');
}

com::Error failure(const Handle &handle, const QString &source)
{
    QString text = diagnostics(handle);
    if (text.isEmpty())
        text = QStringLiteral("The data source reported an error without a message.");
    return com::Error(com::E_FAIL, com::E_FAIL, source, text);
}

Link::Link() : m_dbc(std::make_unique<Handle>(SQL_HANDLE_DBC, environment())) {}

Link::~Link()
{
    // This body runs before m_dbc is destroyed, so the connection is closed before its handle is
    // freed.
    disconnect();
}

void Link::connect(const QString &odbcText, qint32 loginTimeoutSeconds, const QString &source)
{
    if (!*m_dbc)
        throw com::Error::fromStatus(com::E_OUTOFMEMORY, source);
    // The login timeout must be set before connecting. A negative value becomes 0, which ODBC
    // takes as no time limit.
    SQLSetConnectAttr(m_dbc->get(), SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, loginTimeoutSeconds))), 0);
    QByteArray text = odbcText.toUtf8();
    const SQLRETURN r = SQLDriverConnect(m_dbc->get(), nullptr, reinterpret_cast<SQLCHAR *>(text.data()),
                                         SQLSMALLINT(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    // The text may hold a password: it lives no longer than this call.
    text.fill('\0');
    if (!SQL_SUCCEEDED(r))
        throw failure(*m_dbc, source);
    m_connected = true;
}

void Link::disconnect()
{
    if (m_connected)
        SQLDisconnect(m_dbc->get());
    m_connected = false;
}

} // namespace ado::odbc
