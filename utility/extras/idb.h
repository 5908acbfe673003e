// SPDX-License-Identifier: MIT
#pragma once
// `_DB`: opening a caller's database connection with progress in its form's
// caption and a Retry/Cancel question, and binary fields to and from files.

#include "platform/ado/interfaces.h"
#include "platform/com/collection.h"

namespace brantel {

using com::ComPtr;

class _DB : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{9dfc9e33-f63d-49d8-a927-e7e1ca570f24}");
    static constexpr const char *interfaceName = "_DB";
    static const com::InterfaceInfo &typeInfo();

    virtual bool CreateADODBConnect(ComPtr<ado::_Connection> &Connection, const QString &DB,
                                    const QString &ServerName, const QString &UserName, const QString &Password,
                                    bool ReportError, ComPtr<com::IDispatch> &Form) = 0;           // 7
    virtual bool BinaryField2File(ComPtr<ado::Field> BinaryField, const QString &FileName) = 0;   // 8
    virtual bool File2BinaryField(const QString &FileName, ComPtr<ado::Field> BinaryField) = 0;   // 9

protected:
    ~_DB() = default;
};

} // namespace brantel
