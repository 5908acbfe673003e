// SPDX-License-Identifier: MIT
#include "adolib.h"

#include "connection.h"

namespace ado {

namespace {

com::TypeLibInfo build()
{
    com::TypeLibInfo lib;
    lib.name = QStringLiteral("ADODB");
    lib.libid = LIBID_ADODB;
    lib.major = 6;
    lib.minor = 0;
    lib.helpString = QStringLiteral("Data objects over ODBC");

    com::CoClassInfo connection;
    connection.name = QStringLiteral("Connection");
    connection.clsid = Connection::clsid;
    connection.progId = QStringLiteral("ADODB.Connection");
    connection.defaultInterface = &_Connection::typeInfo;
    connection.create = &com::creator<Connection>;
    lib.classes = {connection};

    lib.interfaces = {&_Connection::typeInfo, &_Recordset::typeInfo, &Fields::typeInfo, &Field::typeInfo};
    lib.enums = {{QStringLiteral("ObjectStateEnum"),
                  {{QStringLiteral("adStateClosed"), adStateClosed}, {QStringLiteral("adStateOpen"), adStateOpen}}}};
    return lib;
}

} // namespace

const com::TypeLibInfo &typeLib()
{
    static const com::TypeLibInfo lib = build();
    return lib;
}

} // namespace ado
