// SPDX-License-Identifier: MIT
#include "connection.h"

#include "connectiontext.h"
#include "errors.h"
#include "recordset.h"
#include "rowset.h"

#include "platform/com/binding.h"

namespace ado {

namespace {
const QString kSource = QStringLiteral("ADODB.Connection");
}

const com::InterfaceInfo &_Connection::typeInfo()
{
    using com::get;
    using com::method;
    using com::opt;
    using com::put;
    // clang-format off
    static const com::InterfaceInfo info{"_Connection", _Connection::iid, {
        //                                        slot dispatch id  name                 parameters
        get<&_Connection::ConnectionString>       (7,  0,          "ConnectionString"),
        put<&_Connection::setConnectionString>    (8,  0,          "ConnectionString",  {"ConnectionString"}),
        get<&_Connection::ConnectionTimeout>      (9,  2,          "ConnectionTimeout"),
        put<&_Connection::setConnectionTimeout>   (10, 2,          "ConnectionTimeout", {"ConnectionTimeout"}),
        get<&_Connection::State>                  (11, 0x1e,       "State"),
        method<&_Connection::Open>                (12, 10,         "Open",              {opt("ConnectionString", ""),
                                                                                         opt("UserID", ""),
                                                                                         opt("Password", ""),
                                                                                         opt("Options", -1)}),
        method<&_Connection::Close>               (13, 5,          "Close"),
        method<&_Connection::Execute>             (14, 6,          "Execute",           {"CommandText"}),
    }};
    // clang-format on
    return info;
}

qint32 Connection::State()
{
    return m_link && m_link->connected() ? adStateOpen : adStateClosed;
}

void Connection::setConnectionString(const QString &text)
{
    if (State() == adStateOpen)
        throw error(Failure::ObjectOpen, kSource);
    m_text = text;
}

void Connection::setConnectionTimeout(qint32 seconds)
{
    if (State() == adStateOpen)
        throw error(Failure::ObjectOpen, kSource);
    m_timeout = seconds;
}

void Connection::Open(const QString &ConnectionString, const QString &UserID, const QString &Password, qint32)
{
    if (State() == adStateOpen)
        throw error(Failure::ObjectOpen, kSource);
    if (!ConnectionString.isEmpty())
        m_text = ConnectionString;
    std::optional<QString> odbc = odbcConnectionText(m_text);
    // Whatever happens next, no password stays behind in this object.
    m_text = withoutSecrets(m_text);
    if (!odbc)
        throw error(Failure::NoSuchProvider, kSource);
    if (!UserID.isEmpty())
        *odbc += QStringLiteral(";UID=") + braced(UserID);
    if (!Password.isEmpty())
        *odbc += QStringLiteral(";PWD=") + braced(Password);
    auto link = std::make_shared<odbc::Link>();
    link->connect(*odbc, m_timeout, kSource);
    m_link = std::move(link);
}

void Connection::Close()
{
    if (State() != adStateOpen)
        throw error(Failure::ObjectClosed, kSource);
    m_link->disconnect();
    m_link.reset();
}

com::ComPtr<_Recordset> Connection::Execute(const QString &CommandText)
{
    if (State() != adStateOpen)
        throw error(Failure::ObjectClosed, kSource);
    return com::ComPtr<_Recordset>(new Recordset(runCommand(m_link, CommandText, kSource)));
}

} // namespace ado
