// SPDX-License-Identifier: MIT
#pragma once

#include "interfaces.h"
#include "odbc.h"

namespace ado {

// A connection to a data source through the ODBC driver manager. Its
// connection text names a provider as data access libraries write it: the
// SQL Server provider ("Provider=SQLOLEDB") is reached through the FreeTDS
// driver; a text without a provider is an ODBC connection text. A password
// is never kept: it leaves the stored text when Open is called.
class Connection final : public com::Dispatch<_Connection> {
public:
    static constexpr com::Guid clsid = com::guid("{76d1a582-eed3-431f-bacf-0b3ccd7c0312}");

    QString ConnectionString() override { return m_text; }
    void setConnectionString(const QString &text) override;
    qint32 ConnectionTimeout() override { return m_timeout; }
    void setConnectionTimeout(qint32 seconds) override;
    qint32 State() override;
    void Open(const QString &ConnectionString, const QString &UserID, const QString &Password,
              qint32 Options) override;
    void Close() override;
    com::ComPtr<_Recordset> Execute(const QString &CommandText) override;

private:
    QString m_text;
    qint32 m_timeout = 15;
    std::shared_ptr<odbc::Link> m_link;
};

} // namespace ado
