// SPDX-License-Identifier: MIT
#pragma once
// ConvertBmpToFormat: a BMP file written by the control, re-encoded by the
// picture converter in another format. The result is written whole or not
// at all, like every output of the control.

#include <QString>

namespace thumbnail::converter {

enum class ConvertStatus {
    Written,
    Failed,       // the BMP could not be read or the output not written
    FolderFailed, // the output's folder could not be made
    DiskFull,
};

ConvertStatus convertBmpToFormat(const QString &bmpFile, const QString &outFile, const QString &formatName);

} // namespace thumbnail::converter
