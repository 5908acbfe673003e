// SPDX-License-Identifier: MIT
#pragma once
// The date texts of the file lists.

#include <QDateTime>
#include <QString>

namespace sketra {

// The general date-and-time text: "2006-12-27 9:30:15".
QString generalDateText(const QDateTime &time);

// The search list's creation time: "2006年12月7日 09:05:03".
QString creationDateText(const QDateTime &time);

} // namespace sketra
