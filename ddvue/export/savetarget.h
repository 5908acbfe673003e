// SPDX-License-Identifier: MIT
#pragma once
// Where a save may write, and writing there whole or not at all
// (platform/wholefile). The file on show is never written onto.

#include "ddvue/errors.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <optional>

namespace ddvue {

// Same device and inode; false when either is not there.
bool sameFile(const QString &a, const QString &b);

// The failure of a save to `target` while `shown` is on show, before a byte
// is written: an empty name, or the shown file itself.
std::optional<Failure> refuseTarget(const QString &target, const QString &shown);

// Writes `bytes` as the whole of `target`; false when nothing was written.
bool writeWhole(const QString &target, QByteArrayView bytes);
// Copies `source` as the whole of `target`; false when nothing was written.
bool copyWhole(const QString &source, const QString &target);
// The same from a file already open for reading, from its first byte.
bool copyWhole(QFile &source, const QString &target);

} // namespace ddvue
