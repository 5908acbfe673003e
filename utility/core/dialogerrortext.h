// SPDX-License-Identifier: MIT
#pragma once
// The texts CommonDialog.LastError gives for the platform's common-dialog
// error codes.

#include <QString>

namespace brantel {

// Empty for no error and for the groups' base codes; "未知错误..." for a code
// the table does not know.
QString dialogErrorText(qint32 code);

} // namespace brantel
