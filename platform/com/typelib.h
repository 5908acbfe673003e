#pragma once
// A type library: the creatable classes of one library, the interfaces they
// implement and the enumerations that cross them. Registration writes it into
// the registry; `comcall --dump` prints it.

#include "dispatch.h"

#include <functional>
#include <utility>

namespace com {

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
};

struct EnumInfo {
    QString name;
    std::vector<std::pair<QString, qint32>> values;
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
