// SPDX-License-Identifier: MIT
#pragma once

#include "idb.h"

#include "utility/core/ifile.h"
#include "utility/core/ilog.h"

#include <memory>

namespace ui {
class Prompter;
}

namespace brantel {

// What DB reports through and asks the user with; tests give doubles.
struct DBBackends {
    // Asks whether to retry a failed connection.
    std::shared_ptr<ui::Prompter> prompter;
    // Receives the error reports and the numbers of failed field loads.
    ComPtr<_Log> log;

    // Message boxes (none without a widget application); the library's own log.
    static DBBackends defaults();
};

// Connections through the data objects' stand-in ("ADODB.Connection") and
// binary fields. The members talk to the connection, the field and the form
// through their dispatch interfaces, by member name, as any caller would.
class DB final : public com::Dispatch<_DB> {
public:
    static constexpr com::Guid clsid = com::guid("{83d4c0e5-c267-46cd-a7f5-a8f2ece433fb}");

    DB();
    explicit DB(DBBackends backends);

    bool CreateADODBConnect(ComPtr<ado::_Connection> &Connection, const QString &DB, const QString &ServerName,
                            const QString &UserName, const QString &Password, bool ReportError,
                            ComPtr<com::IDispatch> &Form) override;
    bool BinaryField2File(ComPtr<ado::Field> BinaryField, const QString &FileName) override;
    bool File2BinaryField(const QString &FileName, ComPtr<ado::Field> BinaryField) override;

    // The SQL Server connection text for these arguments. Every value is
    // quoted, so a ";" in a password stays inside it, and the provider is
    // told not to keep the password.
    static QString connectionText(const QString &database, const QString &server, const QString &user,
                                  const QString &password);

private:
    ComPtr<_File> file();

    DBBackends m_backends;
    ComPtr<_File> m_file; // created on first use
};

} // namespace brantel
