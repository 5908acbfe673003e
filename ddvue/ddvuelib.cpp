// SPDX-License-Identifier: MIT
#include "ddvuelib.h"

#include "ddvue/control/ddvuectrl.h"

namespace ddvue {

namespace {

// Describes the control's class, its dispatch interface and its events in one record, which
// typeLib() hands out by reference.
com::TypeLibInfo build()
{
    com::TypeLibInfo lib;
    lib.name = QStringLiteral("DDVueLib");
    lib.libid = LIBID_DDVueLib;
    lib.major = 1;
    lib.minor = 0;
    lib.helpString = QStringLiteral("DDVue drawing viewer control");

    com::CoClassInfo control;
    control.name = QStringLiteral("DDVue");
    control.clsid = CDDVueCtrl::clsid;
    control.progId = QLatin1String(DDVueProgId);
    control.defaultInterface = &_DDDVue::typeInfo;
    control.create = &CDDVueCtrl::create;
    control.control = true;

    lib.classes = {control};
    lib.interfaces = {&_DDDVue::typeInfo, &_DDDVueEvents::typeInfo};
    return lib;
}

} // namespace

const com::TypeLibInfo &typeLib()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // concurrent first calls build it once.
    static const com::TypeLibInfo lib = build();
    return lib;
}

} // namespace ddvue
