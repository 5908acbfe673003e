// SPDX-License-Identifier: MIT
#pragma once
// Results of registry calls: the Win32 error codes the Windows registry
// functions return in the same situations, so callers can keep comparing
// against the numbers they know.

namespace reg::status {

inline constexpr long Success = 0;
inline constexpr long FileNotFound = 2;        // key or value does not exist; saved file missing
inline constexpr long AccessDenied = 5;        // leaf delete of a key with subkeys; deleting a root
inline constexpr long InvalidHandle = 6;       // a root without storage (performance data, dyn data)
inline constexpr long InvalidParameter = 87;   // empty or too long name part, control character
inline constexpr long AlreadyExists = 183;     // saving a key onto an existing file
inline constexpr long RegistryCorrupt = 1015;  // a hive or saved-key file that cannot be parsed
inline constexpr long RegistryIoFailed = 1016; // a hive or saved-key file that cannot be read or written

} // namespace reg::status
