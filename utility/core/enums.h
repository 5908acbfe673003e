// SPDX-License-Identifier: MIT
#pragma once
// Enumerations of the type library that cross to the main program and
// between the library's classes. Scoped, since several of their member
// names (System, Hidden, Directory…) are also class names of the library.

#include <QtGlobal>

namespace brantel {

enum class RebootOptionConstants : qint32 { NotReboot = 0, AllowReboot = 1, MustReboot = 2 };

enum class TimeTypeConstants : qint32 { CreationTime = 0, LastAccessTime = 1, LastWriteTime = 2 };

enum class FileAttribConstants : qint32 {
    ReadOnly = 1,
    Hidden = 2,
    System = 4,
    Directory = 16,
    Archive = 32,
    Normal = 128,
    TEMPORARY = 256,
    Compressed = 2048,
};

enum class ShowWindowConstants : qint32 {
    Hide = 0,
    ShowNormal = 1,
    ShowMinimized = 2,
    ShowMaximized = 3,
    ShowNoActivate = 4,
    Show = 5,
    Minimize = 6,
    ShowMinNoActive = 7,
    ShowNA = 8,
    Restore = 9,
    ShowDefault = 10,
};

enum class HKey : quint32 {
    HKEY_CLASSES_ROOT = 0x80000000,
    HKEY_CURRENT_USER = 0x80000001,
    HKEY_LOCAL_MACHINE = 0x80000002,
    HKEY_USERS = 0x80000003,
    HKEY_PERFORMANCE_DATA = 0x80000004,
    HKEY_CURRENT_CONFIG = 0x80000005,
    HKEY_DYN_DATA = 0x80000006,
};

enum class FindFileConstants : qint32 { OnlyCurrentDir = 0, IncludeSubDir = 1 };

enum class RegType : qint32 {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_MULTI_SZ = 7,
};

enum class FolderID : qint32 {
    Desktop = 0,
    Printers = 4,
    MyDocuments = 5,
    Favorites = 6,
    Recent = 8,
    SendTo = 9,
    StartMenu = 11,
    MyComputer = 17,
    NetworkNeighborhood = 18,
    Templates = 21,
    MyPictures = 39,
    NetAndDialUpConnections = 49,
};

} // namespace brantel
