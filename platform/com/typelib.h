// SPDX-License-Identifier: MIT
#pragma once
// A type library: the creatable classes of one library, the interfaces they
// implement and the enumerations that cross them. Registration writes it into
// the registry; `comcall --dump` prints it.

#include "dispatch.h"

#include <functional>
#include <optional>
#include <utility>

namespace com {

// The two categories a control declares when it may be initialised from
// persistent data and scripted by a page without harm.
inline constexpr Guid CATID_SafeForScripting = guid("{7DD95801-9882-11CF-9FA9-00AA006C42C4}");
inline constexpr Guid CATID_SafeForInitializing = guid("{7DD95802-9882-11CF-9FA9-00AA006C42C4}");

// A component category a class says it belongs to, with the category's
// description in English (locale 0x409).
struct CategoryInfo {
    Guid catid;
    QString description;
};

struct CoClassInfo {
    QString name;
    Guid clsid;
    QString progId;              // "Library.Class"; may be empty
    const InterfaceInfo &(*defaultInterface)();
    IDispatch *(*create)();      // a new object holding its first reference
    std::vector<Guid> registeredInterfaces; // when empty: the default interface
    QString threadingModel = QStringLiteral("Apartment");
    bool control = false;        // registered with the control's keys
    QString versionIndependentProgId;
    QString typeName;            // the class's and ProgID's text; when empty: the name
    // Registered for controls only:
    std::optional<quint32> miscStatus;     // the status bits, for every aspect
    int toolboxBitmap = 0;                 // the library's bitmap resource; 0: none
    std::vector<CategoryInfo> implementedCategories;
};

struct EnumValue {
    EnumValue(QString n, qint32 v, QString help = {}) : name(std::move(n)), value(v), helpString(std::move(help)) {}
    QString name;
    qint32 value = 0;
    QString helpString;
};

struct EnumInfo {
    EnumInfo() = default;
    EnumInfo(QString n, std::vector<EnumValue> v, QString help = {}, std::optional<Guid> id = {})
        : name(std::move(n)), values(std::move(v)), helpString(std::move(help)), guid(id)
    {
    }
    QString name;
    std::vector<EnumValue> values;
    QString helpString;
    std::optional<Guid> guid;
};

struct TypeLibInfo {
    QString name;
    Guid libid;
    quint16 major = 1;
    quint16 minor = 0;
    QString helpString;
    std::vector<CoClassInfo> classes;
    std::vector<const InterfaceInfo &(*)()> interfaces; // in library order
    std::vector<EnumInfo> enums;

    const CoClassInfo *findClass(const Guid &clsid) const;
    const CoClassInfo *findClass(QStringView progIdOrName) const;
};

// Creates a class's object; the template keeps table rows short.
template <class T>
IDispatch *creator()
{
    return new T();
}

// One line per member: "INTERFACE SLOT 0xDISPID get|put|method NAME".
QStringList dumpTypeLib(const TypeLibInfo &lib);

} // namespace com
