// SPDX-License-Identifier: MIT
#include "brantellib.h"

#include "utility/core/brantel.h"
#include "utility/core/commondialog.h"
#include "utility/core/enums.h"
#include "utility/core/file.h"
#include "utility/core/log.h"
#include "utility/core/math.h"
#include "utility/core/qxstring.h"
#include "utility/core/registry.h"
#include "utility/core/system.h"
#include "utility/core/window.h"
#include "utility/extras/calendar.h"
#include "utility/extras/control.h"
#include "utility/extras/db.h"
#include "utility/extras/iis.h"
#include "utility/extras/ime.h"
#include "utility/extras/md5.h"
#include "utility/extras/multimedia.h"
#include "utility/extras/network.h"
#include "utility/extras/printer.h"


namespace brantel {

namespace {

// Describes the library as data: its identity, its creatable classes, their interfaces and the
// enumerations. coclass makes one class entry from an implementation and its interface, build
// gathers these entries with the two other lists, and typeLib keeps the one finished description
// and hands out a reference to it. The entries hold addresses of functions, so describing a class
// neither creates an object nor reads its interface's type information. A new class needs a line
// in lib.classes and its interface in lib.interfaces, as neither list is derived from the other.
template <class Impl, class Itf>
com::CoClassInfo coclass(const char *name)
{
    com::CoClassInfo c;
    c.name = QString::fromLatin1(name);
    // Impl supplies the identifier as a static member of its own, so the entry and the class
    // cannot disagree. Nothing in this template ties Impl to Itf, however: the table in build must
    // name them as a matching pair.
    c.clsid = Impl::clsid;
    // The class name follows a fixed prefix: "File" gives "Brantel.File", and the class Brantel
    // gives "Brantel.Brantel". Changing the string passed to coclass therefore changes the ProgID
    // too.
    c.progId = QStringLiteral("Brantel.") + c.name;
    c.defaultInterface = &Itf::typeInfo;
    c.create = &com::creator<Impl>;
    return c;
}

// A value of an enumeration that the library's code uses too: its number
// comes from that code's own enumeration (utility/core/enums.h), so the two
// cannot differ.
#define V(Enum, Member) com::EnumValue(QStringLiteral(#Member), qint32(Enum::Member))

// Fills the description from top to bottom. lib.classes must be filled before the loop that looks
// for Log, and that loop compares the exact name: if the entry were renamed, nothing would match
// and the earlier identifier would drop out without an error. In the enumerations, V takes name
// and number from one member, since #Member turns its spelling into the published name: V(HKey,
// HKEY_USERS) appears as "HKEY_USERS", and renaming the member renames what the library publishes.
// Entries written as plain pairs carry their numbers here.
com::TypeLibInfo build()
{
    com::TypeLibInfo lib;
    lib.name = QStringLiteral("BrantelLib");
    // The constant comes from the header, so code that includes it and this description name the
    // same library.
    lib.libid = LIBID_BrantelLib;
    lib.major = 9;
    lib.minor = 1;
    lib.helpString = QStringLiteral("BrantelLib");

    // clang-format off
    lib.classes = {
        coclass<Brantel,      _Brantel>     ("Brantel"),
        coclass<Calendar,     _Calendar>    ("Calendar"),
        coclass<CommonDialog, _CommonDialog>("CommonDialog"),
        coclass<Control,      _Control>     ("Control"),
        coclass<DB,           _DB>          ("DB"),
        coclass<File,         _File>        ("File"),
        coclass<IIS,          _IIS>         ("IIS"),
        coclass<IME,          _IME>         ("IME"),
        coclass<Log,          _Log>         ("Log"),
        coclass<Math,         _Math>        ("Math"),
        coclass<MD5,          _MD5>         ("MD5"),
        coclass<Multimedia,   _Multimedia>  ("Multimedia"),
        coclass<Network,      _Network>     ("Network"),
        coclass<Printer,      _Printer>     ("Printer"),
        coclass<qxString,     _qxString>    ("qxString"),
        coclass<Registry,     _Registry>    ("Registry"),
        coclass<System,       _System>      ("System"),
        coclass<Window,       _Window>      ("Window"),
    };
    // clang-format on
    // Log is registered under its interface's earlier identifier.
    for (com::CoClassInfo &c : lib.classes)
        if (c.name == u"Log")
            c.registeredInterfaces = {_Log::oldIid};

    // The same eighteen interfaces that the class table names as defaults. The change made to Log
    // above does not reach this list: _Log stands here with its ordinary type information, and the
    // earlier identifier is held in the class entry alone.
    lib.interfaces = {
        &_Brantel::typeInfo, &_Calendar::typeInfo, &_CommonDialog::typeInfo, &_Control::typeInfo,
        &_DB::typeInfo,      &_File::typeInfo,     &_IIS::typeInfo,          &_IME::typeInfo,
        &_Log::typeInfo,     &_Math::typeInfo,     &_MD5::typeInfo,          &_Multimedia::typeInfo,
        &_Network::typeInfo, &_Printer::typeInfo,  &_qxString::typeInfo,     &_Registry::typeInfo,
        &_System::typeInfo,  &_Window::typeInfo,
    };

    // clang-format off
    lib.enums = {
        {"RebootOptionConstants", {V(RebootOptionConstants, NotReboot), V(RebootOptionConstants, AllowReboot),
                                   V(RebootOptionConstants, MustReboot)}},
        {"TimeTypeConstants", {V(TimeTypeConstants, CreationTime), V(TimeTypeConstants, LastAccessTime),
                               V(TimeTypeConstants, LastWriteTime)}},
        {"FileAttribConstants", {V(FileAttribConstants, ReadOnly), V(FileAttribConstants, Hidden),
                                 V(FileAttribConstants, System), V(FileAttribConstants, Directory),
                                 V(FileAttribConstants, Archive), V(FileAttribConstants, Normal),
                                 V(FileAttribConstants, TEMPORARY), V(FileAttribConstants, Compressed)}},
        {"ShowWindowConstants", {V(ShowWindowConstants, Hide), V(ShowWindowConstants, ShowNormal),
                                 V(ShowWindowConstants, ShowMinimized), V(ShowWindowConstants, ShowMaximized),
                                 V(ShowWindowConstants, ShowNoActivate), V(ShowWindowConstants, Show),
                                 V(ShowWindowConstants, Minimize), V(ShowWindowConstants, ShowMinNoActive),
                                 V(ShowWindowConstants, ShowNA), V(ShowWindowConstants, Restore),
                                 V(ShowWindowConstants, ShowDefault)}},
        {"HKey", {V(HKey, HKEY_CLASSES_ROOT), V(HKey, HKEY_CURRENT_USER), V(HKey, HKEY_LOCAL_MACHINE),
                  V(HKey, HKEY_USERS), V(HKey, HKEY_PERFORMANCE_DATA), V(HKey, HKEY_CURRENT_CONFIG),
                  V(HKey, HKEY_DYN_DATA)}},
        {"FindFileConstants", {V(FindFileConstants, OnlyCurrentDir), V(FindFileConstants, IncludeSubDir)}},
        {"RegType", {V(RegType, REG_NONE), V(RegType, REG_SZ), V(RegType, REG_EXPAND_SZ), V(RegType, REG_BINARY),
                     V(RegType, REG_DWORD), V(RegType, REG_DWORD_BIG_ENDIAN), V(RegType, REG_MULTI_SZ)}},
        {"OFNFlags", {{"OFN_ReadOnly", 0x1}, {"OFN_OverWritePrompt", 0x2}, {"OFN_HideReadOnly", 0x4},
                      {"OFN_NoChangeDir", 0x8}, {"OFN_ShowHelp", 0x10}, {"OFN_EnableHook", 0x20},
                      {"OFN_EnableTemplate", 0x40}, {"OFN_EnableTemplateHandle", 0x80}, {"OFN_NovaliDate", 0x100},
                      {"OFN_AllowMultiSelect", 0x200}, {"OFN_ExtensionDifferent", 0x400},
                      {"OFN_PathMustExist", 0x800}, {"OFN_FileMustExist", 0x1000}, {"OFN_CreatePrompt", 0x2000},
                      {"OFN_ShareAWare", 0x4000}, {"OFN_NoReadOnlyReturn", 0x8000},
                      {"OFN_NoTestFileCreate", 0x10000}, {"OFN_NoNetWorkButton", 0x20000},
                      {"OFN_NoLongNames", 0x40000}, {"OFN_Explorer", 0x80000}, {"OFN_NoDereferenceLinks", 0x100000},
                      {"OFN_LongNames", 0x200000}}},
        {"FolderID", {V(FolderID, Desktop), V(FolderID, Printers), V(FolderID, MyDocuments), V(FolderID, Favorites),
                      V(FolderID, Recent), V(FolderID, SendTo), V(FolderID, StartMenu), V(FolderID, MyComputer),
                      V(FolderID, NetworkNeighborhood), V(FolderID, Templates), V(FolderID, MyPictures),
                      V(FolderID, NetAndDialUpConnections)}},
        {"EWX", {{"Ewx_LogOff", 0}, {"Ewx_ShutDown", 1}, {"Ewx_ReBoot", 2}, {"Ewx_Force", 4}, {"Ewx_PowerOff", 8}}},
        {"enumSystemPlatform", {{"VER_PLATFORM_WIN32s", 0}, {"VER_PLATFORM_WIN32_WINDOWS", 1}, {"VER_PLATFORM_WIN32_NT", 2}}},
        {"enumSystemStatus", {{"ssNormal", 0}, {"ssSafeMode", 1}, {"ssSafeModeWithNetwork", 2}}},
        {"WebSiteState", {{"Starting", 1}, {"Started", 2}, {"Stopping", 3}, {"Stopped", 4}, {"Pausing", 5},
                          {"Paused", 6}, {"Continuing", 7}}},
        {"CreateFTPSiteResult", {{"Success", 0}, {"AlreadyExist", 1}, {"PortAndIPInUse", 2}, {"CanNotStart", 4},
                                 {"Stopped", 8}, {"NoFTPService", 16}, {"Error", 32}}},
        {"MoonOptionConstants", {{"年", 1}, {"月", 2}, {"日", 4}, {"属相", 8}}},
        {"LanguageConstants", {{"Chinese", 0}, {"English", 1}}},
        {"DBType", {{"SQLServer", 0}, {"Oracle", 1}, {"Access", 2}}},
        {"PlaySoundOption", {{"Synchronization", 0}, {"Asynchronous", 1}, {"NoDefault", 2}, {"BeLoop", 9},
                             {"NoStop", 16}}},
    };
    // clang-format on
    return lib;
}

#undef V

} // namespace

// Callers share one constant object, so they neither copy nor free it, and the reference stays
// good until the program's statics are destroyed.
const com::TypeLibInfo &typeLib()
{
    // Built on the first call; the language makes other threads that call meanwhile wait until it
    // is finished. Should build throw, the next call tries again.
    static const com::TypeLibInfo lib = build();
    return lib;
}

} // namespace brantel
