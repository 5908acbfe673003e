// SPDX-License-Identifier: MIT
#include "brantellib.h"

#include "utility/core/brantel.h"
#include "utility/core/commondialog.h"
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

template <class Impl, class Itf>
com::CoClassInfo coclass(const char *name)
{
    com::CoClassInfo c;
    c.name = QString::fromLatin1(name);
    c.clsid = Impl::clsid;
    c.progId = QStringLiteral("Brantel.") + c.name;
    c.defaultInterface = &Itf::typeInfo;
    c.create = &com::creator<Impl>;
    return c;
}

com::TypeLibInfo build()
{
    com::TypeLibInfo lib;
    lib.name = QStringLiteral("BrantelLib");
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

    lib.interfaces = {
        &_Brantel::typeInfo, &_Calendar::typeInfo, &_CommonDialog::typeInfo, &_Control::typeInfo,
        &_DB::typeInfo,      &_File::typeInfo,     &_IIS::typeInfo,          &_IME::typeInfo,
        &_Log::typeInfo,     &_Math::typeInfo,     &_MD5::typeInfo,          &_Multimedia::typeInfo,
        &_Network::typeInfo, &_Printer::typeInfo,  &_qxString::typeInfo,     &_Registry::typeInfo,
        &_System::typeInfo,  &_Window::typeInfo,
    };

    // clang-format off
    lib.enums = {
        {"RebootOptionConstants", {{"NotReboot", 0}, {"AllowReboot", 1}, {"MustReboot", 2}}},
        {"TimeTypeConstants", {{"CreationTime", 0}, {"LastAccessTime", 1}, {"LastWriteTime", 2}}},
        {"FileAttribConstants", {{"ReadOnly", 1}, {"Hidden", 2}, {"System", 4}, {"Directory", 16}, {"Archive", 32},
                                 {"Normal", 128}, {"TEMPORARY", 256}, {"Compressed", 2048}}},
        {"ShowWindowConstants", {{"Hide", 0}, {"ShowNormal", 1}, {"ShowMinimized", 2}, {"ShowMaximized", 3},
                                 {"ShowNoActivate", 4}, {"Show", 5}, {"Minimize", 6}, {"ShowMinNoActive", 7},
                                 {"ShowNA", 8}, {"Restore", 9}, {"ShowDefault", 10}}},
        {"HKey", {{"HKEY_CLASSES_ROOT", qint32(0x80000000)}, {"HKEY_CURRENT_USER", qint32(0x80000001)},
                  {"HKEY_LOCAL_MACHINE", qint32(0x80000002)}, {"HKEY_USERS", qint32(0x80000003)},
                  {"HKEY_PERFORMANCE_DATA", qint32(0x80000004)}, {"HKEY_CURRENT_CONFIG", qint32(0x80000005)},
                  {"HKEY_DYN_DATA", qint32(0x80000006)}}},
        {"FindFileConstants", {{"OnlyCurrentDir", 0}, {"IncludeSubDir", 1}}},
        {"RegType", {{"REG_NONE", 0}, {"REG_SZ", 1}, {"REG_EXPAND_SZ", 2}, {"REG_BINARY", 3}, {"REG_DWORD", 4},
                     {"REG_DWORD_BIG_ENDIAN", 5}, {"REG_MULTI_SZ", 7}}},
        {"OFNFlags", {{"OFN_ReadOnly", 0x1}, {"OFN_OverWritePrompt", 0x2}, {"OFN_HideReadOnly", 0x4},
                      {"OFN_NoChangeDir", 0x8}, {"OFN_ShowHelp", 0x10}, {"OFN_EnableHook", 0x20},
                      {"OFN_EnableTemplate", 0x40}, {"OFN_EnableTemplateHandle", 0x80}, {"OFN_NovaliDate", 0x100},
                      {"OFN_AllowMultiSelect", 0x200}, {"OFN_ExtensionDifferent", 0x400},
                      {"OFN_PathMustExist", 0x800}, {"OFN_FileMustExist", 0x1000}, {"OFN_CreatePrompt", 0x2000},
                      {"OFN_ShareAWare", 0x4000}, {"OFN_NoReadOnlyReturn", 0x8000},
                      {"OFN_NoTestFileCreate", 0x10000}, {"OFN_NoNetWorkButton", 0x20000},
                      {"OFN_NoLongNames", 0x40000}, {"OFN_Explorer", 0x80000}, {"OFN_NoDereferenceLinks", 0x100000},
                      {"OFN_LongNames", 0x200000}}},
        {"FolderID", {{"Desktop", 0}, {"Printers", 4}, {"MyDocuments", 5}, {"Favorites", 6}, {"Recent", 8},
                      {"SendTo", 9}, {"StartMenu", 11}, {"MyComputer", 17}, {"NetworkNeighborhood", 18},
                      {"Templates", 21}, {"MyPictures", 39}, {"NetAndDialUpConnections", 49}}},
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

} // namespace

const com::TypeLibInfo &typeLib()
{
    static const com::TypeLibInfo lib = build();
    return lib;
}

} // namespace brantel
