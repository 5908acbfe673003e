// SPDX-License-Identifier: MIT
#pragma once
// The user's home folder, by the bytes HOME holds.
//
// Qt's QDir::homePath() decodes HOME as UTF-8: a home folder named in GBK
// (a user name from a Windows domain) comes out with U+FFFD, a folder that
// is not there, and the dialogs that start at home start nowhere.

#include <QString>

namespace filenames {

// HOME as a text of filenames.h, without a trailing "/" ("/" itself
// stays); the password database's home folder when HOME is unset or empty,
// and "/" when neither names one.
QString homeFolder();

} // namespace filenames
