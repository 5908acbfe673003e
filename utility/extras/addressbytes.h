#pragma once
// The bytes of a dotted address text, read field by field as IP2ComputerName
// reads them.

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace brantel {

// At most this many fields are read; a text with more has no address.
inline constexpr int kMaxAddressFields = 51;

// Reads decimal fields from the start of the text (spaces at either end
// trimmed), separated by "."; a field without digits counts as 0, and any
// other character ends the reading after the field before it. Nothing when a
// field reaches 256 or the text holds more than 51 fields.
std::optional<QByteArray> addressBytes(QStringView text);

} // namespace brantel
