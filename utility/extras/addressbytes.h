// SPDX-License-Identifier: MIT
#pragma once
// The bytes of a dotted address text, read field by field as IP2ComputerName
// reads them.

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace brantel {

// The table the fields are read into holds this many.
inline constexpr int kMaxAddressFields = 51;

// Reads decimal fields from the start of the text (spaces at either end
// trimmed), separated by "."; a field without digits counts as 0, and any
// other character ends the reading after the field before it. Nothing when a
// field reaches 256 (the reading stops there). A field is summed in 16 bits:
// past 32767 the call fails with Basic's error 6 (overflow); a 52nd field
// finds no room in the table and fails it with error 9 (subscript out of
// range), as callers that trap errors expect.
std::optional<QByteArray> addressBytes(QStringView text);

} // namespace brantel
