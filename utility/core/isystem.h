// SPDX-License-Identifier: MIT
#pragma once
// `_System`: special folders, versions, the computer and its users, and the
// end of the session. Members are declared in slot order (slot 7 first).

#include "platform/com/collection.h"

namespace brantel {

// How ExitWindows ends the session; the values may be combined.
enum class EWX : qint32 {
    // Zero sets no bit, so a log-off cannot be found with a bit test; it is what remains when no
    // other flag is set. Combined with Ewx_Force it equals Ewx_Force alone, 4.
    Ewx_LogOff = 0,
    Ewx_ShutDown = 1,
    Ewx_ReBoot = 2,
    // A modifier to add to another value: a forced reboot is 2 + 4 = 6. An enum class has no
    // built-in "|", so combining needs casts; the fixed qint32 base makes 6 a valid EWX although
    // no enumerator has that value.
    Ewx_Force = 4,
    Ewx_PowerOff = 8,
};

// The numbers are those Windows reports as its platform id, so they must not be renumbered; 2
// covers the whole NT line.
enum class enumSystemPlatform : qint32 {
    VER_PLATFORM_WIN32s = 0,
    VER_PLATFORM_WIN32_WINDOWS = 1,
    VER_PLATFORM_WIN32_NT = 2,
};

// Same numbering as the Windows clean-boot metric: 0 is a normal start, and both safe modes are
// nonzero.
enum class enumSystemStatus : qint32 {
    ssNormal = 0,
    ssSafeMode = 1,
    ssSafeModeWithNetwork = 2,
};

// Slot numbers follow declaration order, so a new member belongs after the last one; placed
// earlier, it would move the members behind it to other slots.
class _System : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{e9e19640-0ee3-4886-a532-e8edaba58cc2}");
    static constexpr const char *interfaceName = "_System";
    static const com::InterfaceInfo &typeInfo();

    virtual qint32 TaskbarHeight() = 0;                                                   // 7
    virtual QString TempDir() = 0;                                                        // 8
    virtual QString WindowsDir() = 0;                                                     // 9
    virtual QString DesktopDir() = 0;                                                     // 10
    virtual QString SystemDir() = 0;                                                      // 11
    virtual QString OfficeDir() = 0;                                                      // 12
    virtual QString StartMenuDir() = 0;                                                   // 13
    virtual bool ExitWindows(EWX Flag) = 0;                                               // 14
    virtual QString ComputerName() = 0;                                                   // 15
    virtual QString CurrentUserName() = 0;                                                // 16
    virtual qint32 ServicePackMajor() = 0;                                                // 17
    virtual qint32 ServicePackMinor() = 0;                                                // 18
    virtual qint32 BuildVersion() = 0;                                                    // 19
    // The version parts are texts, unlike the numeric service pack and build members. Convert them
    // before comparing: as text, "10" sorts before "6".
    virtual QString MajorVersion() = 0;                                                   // 20
    virtual QString MinorVersion() = 0;                                                   // 21
    virtual enumSystemPlatform Platform() = 0;                                            // 22
    virtual enumSystemStatus Status() = 0;                                                // 23
    virtual bool BeAdministrator() = 0;                                                   // 24
    virtual bool BePowerUser() = 0;                                                       // 25
    virtual QString VersionFullName() = 0;                                                // 26
    virtual bool UserExist(const QString &Name) = 0;                                      // 27
    virtual bool CreateUser(const QString &Name, const QString &Password, bool Disabled,
                            const QString &Description) = 0;                              // 28

protected:
    // Protected and not virtual, so an object cannot be deleted through a _System pointer.
    ~_System() = default;
};

} // namespace brantel
