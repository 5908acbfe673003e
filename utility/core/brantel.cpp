// SPDX-License-Identifier: MIT
#include "brantel.h"

#include "commondialog.h"
#include "file.h"
#include "log.h"
#include "math.h"
#include "qxstring.h"
#include "registry.h"
#include "system.h"
#include "window.h"
#include "utility/extras/calendar.h"
#include "utility/extras/control.h"
#include "utility/extras/db.h"
#include "utility/extras/iis.h"
#include "utility/extras/ime.h"
#include "utility/extras/md5.h"
#include "utility/extras/multimedia.h"
#include "utility/extras/network.h"
#include "utility/extras/printer.h"

#include "platform/com/binding.h"

namespace brantel {

namespace {

// The service object in `slot`, created on first use.
template <class Impl, class Itf>
ComPtr<Itf> service(ComPtr<Itf> &slot)
{
    // Just an empty slot leads to a new object, so later reads find the first one again, with
    // whatever state it has gathered. The slot is taken by reference: the assignment reaches the
    // member of the Brantel object, and that is what makes the service last beyond this call.
    if (!slot)
        slot = ComPtr<Itf>(new Impl());
    // The caller gets a pointer with a reference of its own while the slot keeps another, so a
    // caller that lets go does not end the service.
    return slot;
}

} // namespace

// clang-format off
ComPtr<_Calendar> Brantel::Calendar()         { return service<brantel::Calendar>(std::get<ComPtr<_Calendar>>(m_services)); }
// The brantel:: prefix is needed: inside the class, CommonDialog names this method, not the
// service class. std::get picks the slot by its type, which compiles because each interface
// appears once in the tuple. As repeated reads give one object, its LastError asks the same
// dialogs object that an earlier OpenFile used.
ComPtr<_CommonDialog> Brantel::CommonDialog() { return service<brantel::CommonDialog>(std::get<ComPtr<_CommonDialog>>(m_services)); }
ComPtr<_Control> Brantel::Control()           { return service<brantel::Control>(std::get<ComPtr<_Control>>(m_services)); }
ComPtr<_DB> Brantel::DB()                     { return service<brantel::DB>(std::get<ComPtr<_DB>>(m_services)); }
ComPtr<_File> Brantel::File()                 { return service<brantel::File>(std::get<ComPtr<_File>>(m_services)); }
ComPtr<_IIS> Brantel::IIS()                   { return service<brantel::IIS>(std::get<ComPtr<_IIS>>(m_services)); }
ComPtr<_IME> Brantel::IME()                   { return service<brantel::IME>(std::get<ComPtr<_IME>>(m_services)); }
ComPtr<_Log> Brantel::Log()                   { return service<brantel::Log>(std::get<ComPtr<_Log>>(m_services)); }
ComPtr<_Math> Brantel::Math()                 { return service<brantel::Math>(std::get<ComPtr<_Math>>(m_services)); }
ComPtr<_MD5> Brantel::MD5()                   { return service<brantel::MD5>(std::get<ComPtr<_MD5>>(m_services)); }
ComPtr<_Multimedia> Brantel::Multimedia()     { return service<brantel::Multimedia>(std::get<ComPtr<_Multimedia>>(m_services)); }
ComPtr<_Network> Brantel::Network()           { return service<brantel::Network>(std::get<ComPtr<_Network>>(m_services)); }
ComPtr<_Printer> Brantel::Printer()           { return service<brantel::Printer>(std::get<ComPtr<_Printer>>(m_services)); }
ComPtr<_Registry> Brantel::Registry()         { return service<brantel::Registry>(std::get<ComPtr<_Registry>>(m_services)); }
// This is the System handed to callers. CommonDialog makes another for itself to find the desktop
// folder, so the two do not share an object.
ComPtr<_System> Brantel::System()             { return service<brantel::System>(std::get<ComPtr<_System>>(m_services)); }
ComPtr<_Window> Brantel::Window()             { return service<brantel::Window>(std::get<ComPtr<_Window>>(m_services)); }
ComPtr<_qxString> Brantel::qxString()         { return service<brantel::qxString>(std::get<ComPtr<_qxString>>(m_services)); }

const com::InterfaceInfo &_Brantel::typeInfo()
{
    using com::get;
    // Slots start at 7 because 0 to 6 belong to IUnknown (three methods) and IDispatch (four).
    // Slots climb while dispatch ids fall, so a slot and the low byte of its id add up to 23:
    // Calendar has 7 and 0x10 (16), qxString has 23 and 0. Callers may hold either number, so
    // existing pairs must keep their values.
    static const com::InterfaceInfo info{"_Brantel", _Brantel::iid, {
        //                          slot dispatch id   name
        get<&_Brantel::Calendar>     (7,  0x68030010, "Calendar"),
        get<&_Brantel::CommonDialog> (8,  0x6803000f, "CommonDialog"),
        get<&_Brantel::Control>      (9,  0x6803000e, "Control"),
        get<&_Brantel::DB>           (10, 0x6803000d, "DB"),
        get<&_Brantel::File>         (11, 0x6803000c, "File"),
        get<&_Brantel::IIS>          (12, 0x6803000b, "IIS"),
        get<&_Brantel::IME>          (13, 0x6803000a, "IME"),
        get<&_Brantel::Log>          (14, 0x68030009, "Log"),
        get<&_Brantel::Math>         (15, 0x68030008, "Math"),
        get<&_Brantel::MD5>          (16, 0x68030007, "MD5"),
        get<&_Brantel::Multimedia>   (17, 0x68030006, "Multimedia"),
        get<&_Brantel::Network>      (18, 0x68030005, "Network"),
        get<&_Brantel::Printer>      (19, 0x68030004, "Printer"),
        get<&_Brantel::Registry>     (20, 0x68030003, "Registry"),
        get<&_Brantel::System>       (21, 0x68030002, "System"),
        get<&_Brantel::Window>       (22, 0x68030001, "Window"),
        get<&_Brantel::qxString>     (23, 0x68030000, "qxString"),
    }};
    return info;
}
// clang-format on

} // namespace brantel
