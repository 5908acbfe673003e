// SPDX-License-Identifier: MIT
#pragma once
// The build id the linker writes into a library (its GNU build-id note):
// the same bytes for the same build wherever the file is copied, others for
// any other build. Read from the file's program headers, without loading it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace com {

// The id in hexadecimal; nothing when the file is no 64-bit little-endian
// ELF file or carries no id.
std::optional<QByteArray> buildIdOf(const QString &path);

} // namespace com
