// SPDX-License-Identifier: MIT
#pragma once
// ODBC drivers for a test, registered in a driver list of the test's own
// (never the machine's): "SQLite3" and "FreeTDS" by name.

#include <QString>

namespace sketra::test {

// Writes the list into the run's folder and points the driver manager at it.
// Call before the first ODBC call of the process. False when a driver's file
// is not installed.
bool registerOdbcDrivers();

} // namespace sketra::test
