// SPDX-License-Identifier: MIT
#pragma once
// The predefined roots and the value types of the registry, numbered as the
// Windows API numbers them, so that numbers passed through automation calls
// can be cast straight to them.

#include <QString>
#include <QtGlobal>

namespace reg {

enum class Root : quint32 {
    ClassesRoot = 0x80000000,   // HKEY_CLASSES_ROOT = HKLM\Software\Classes
    CurrentUser,                // HKEY_CURRENT_USER
    LocalMachine,               // HKEY_LOCAL_MACHINE
    Users,                      // HKEY_USERS
    PerformanceData,            // HKEY_PERFORMANCE_DATA: no storage, never opens
    CurrentConfig,              // HKEY_CURRENT_CONFIG
    DynData,                    // HKEY_DYN_DATA: no storage, never opens
};

enum class Type : quint32 {
    None = 0,
    Sz = 1,
    ExpandSz = 2,
    Binary = 3,
    Dword = 4,
    DwordBigEndian = 5,
    MultiSz = 7,
};

// "HKEY_CURRENT_USER" and so on; empty for a number that is no root.
QString rootName(Root root);

} // namespace reg
