// SPDX-License-Identifier: MIT
#pragma once
// The report that five members write into the library's own log when they
// catch an error, so that the caller never receives it.

#include "platform/com/error.h"

#include <QString>

namespace brantel {

enum class ReportingMember {
    FileExecute,
    DBCreateADODBConnect,
    SystemCreateUser,
    IISCreateFTPSite,
    qxStringUnEncrypt,
};

struct CaughtError {
    qint32 number = 0;
    QString source;
    QString description;
};

// What the report tells of an automation error: its number, source and
// description as the caller of the failed member would have read them.
CaughtError caughtError(const com::Error &error);

// The report's text; `extra` is the text that UnEncrypt was given.
QString errorReport(ReportingMember member, const CaughtError &error, const QString &extra = {});

// Appends the report to "BrantelLib.log" in the library's folder, whatever the
// host has set on the root's Log; gives the error number back.
qint32 writeErrorReport(ReportingMember member, const CaughtError &error, const QString &extra = {});

} // namespace brantel
