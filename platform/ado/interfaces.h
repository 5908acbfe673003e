// SPDX-License-Identifier: MIT
#pragma once
// The data objects' automation interfaces: a connection to a data source,
// the rows a command returned, their fields. Slots follow declaration order.

#include "platform/com/collection.h"

namespace ado {

class Field : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{0b3915a8-65d0-4e29-a792-5978e607c1be}");
    static constexpr const char *interfaceName = "Field";
    static const com::InterfaceInfo &typeInfo();

    virtual QString Name() = 0;                          // 7
    virtual qint32 Type() = 0;                           // 8
    virtual com::Variant Value() = 0;                    // 9
    virtual void setValue(const com::Variant &v) = 0;    // 10
    virtual qint32 DefinedSize() = 0;                    // 11
    virtual qint32 ActualSize() = 0;                     // 12

protected:
    ~Field() = default;
};

class Fields : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{d1a5c253-8de8-47da-ba73-4b0db3cb260b}");
    static constexpr const char *interfaceName = "Fields";
    static const com::InterfaceInfo &typeInfo();

    virtual qint32 Count() = 0;                                      // 7
    // By position from 0 or by name without regard to case.
    virtual com::ComPtr<Field> Item(const com::Variant &Index) = 0;  // 8

protected:
    ~Fields() = default;
};

class _Recordset : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{17e00bb3-7d44-4afa-ba3a-ebc3b073c526}");
    static constexpr const char *interfaceName = "_Recordset";
    static const com::InterfaceInfo &typeInfo();

    virtual com::ComPtr<Fields> fields() = 0;  // 7 Fields
    virtual bool EOF_() = 0;                   // 8 EOF
    virtual void MoveNext() = 0;               // 9
    virtual void Update() = 0;                 // 10
    virtual void Close() = 0;                  // 11
    virtual qint32 State() = 0;                // 12

protected:
    ~_Recordset() = default;
};

class _Connection : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{b8a29770-a2ab-49d7-9897-01959398dbdb}");
    static constexpr const char *interfaceName = "_Connection";
    static const com::InterfaceInfo &typeInfo();

    virtual QString ConnectionString() = 0;                      // 7
    virtual void setConnectionString(const QString &text) = 0;   // 8
    virtual qint32 ConnectionTimeout() = 0;                      // 9
    virtual void setConnectionTimeout(qint32 seconds) = 0;       // 10
    virtual qint32 State() = 0;                                  // 11
    virtual void Open(const QString &ConnectionString, const QString &UserID, const QString &Password,
                      qint32 Options) = 0;                       // 12
    virtual void Close() = 0;                                    // 13
    virtual com::ComPtr<_Recordset> Execute(const QString &CommandText) = 0; // 14

protected:
    ~_Connection() = default;
};

// Object states.
enum ObjectState : qint32 { adStateClosed = 0, adStateOpen = 1 };

} // namespace ado
