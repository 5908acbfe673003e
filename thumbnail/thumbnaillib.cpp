// SPDX-License-Identifier: MIT
#include "thumbnaillib.h"

#include "enums.h"

#include "thumbnail/control/thumbnailctrl.h"
#include "thumbnail/control/thumbnailproppage.h"

namespace thumbnail {

namespace {

// Gathers the whole description by value; typeLib below is its one caller and keeps the result.
com::TypeLibInfo build()
{
    com::TypeLibInfo lib;
    lib.name = QStringLiteral("THUMBNAILLib");
    lib.libid = LIBID_THUMBNAILLib;
    lib.major = 1;
    lib.minor = 0;
    lib.helpString = QStringLiteral("ThumbNail ActiveX Control module");

    com::CoClassInfo control;
    control.name = QStringLiteral("ThumbNail");
    control.clsid = CThumbNailCtrl::clsid;
    control.progId = QString::fromLatin1(ThumbNailProgId);
    control.defaultInterface = &_DThumbNail::typeInfo;
    // Only the address of the factory is stored; no control is created while the description is
    // being built.
    control.create = &CThumbNailCtrl::create;
    control.control = true;
    control.typeName = CThumbNailCtrl::typeName();
    control.miscStatus = CThumbNailCtrl::miscStatus;
    control.toolboxBitmap = CThumbNailCtrl::toolboxBitmap;
    control.implementedCategories = {
        {com::CATID_SafeForInitializing, QStringLiteral("Controls safely initializable from persistent data!")},
        {com::CATID_SafeForScripting, QStringLiteral("Controls safely scriptable!")},
    };

    com::CoClassInfo page;
    page.name = QStringLiteral("ThumbNailPropPage");
    page.clsid = CThumbNailPropPage::clsid;
    page.progId = QStringLiteral("THUMBNAIL.ThumbNailPropPage.1");
    page.defaultInterface = &IPropertyPage::typeInfo;
    page.create = &CThumbNailPropPage::create;
    page.typeName = CThumbNailPropPage::typeName();

    // Both class descriptions are copied in here, so their fields have to be complete by this
    // point; a later change to control or page would not reach the library.
    lib.classes = {control, page};
    lib.interfaces = {&_DThumbNail::typeInfo, &_DThumbNailEvents::typeInfo};
    // The info object is new for each enumeration, so values do not pile up from one to the next,
    // and it can be moved into the list once filled.
    for (const EnumDescription &e : enumerations()) {
        com::EnumInfo info;
        info.name = QString::fromLatin1(e.name);
        info.helpString = QString::fromUtf16(e.help);
        info.guid = e.guid;
        for (const EnumItem &item : e.items)
            info.values.push_back({QString::fromLatin1(item.name), item.value, QString::fromUtf16(item.help)});
        lib.enums.push_back(std::move(info));
    }
    return lib;
}

} // namespace

const com::TypeLibInfo &typeLib()
{
    // Built on the first call and then shared: C++ runs this initialisation once even when threads
    // race for it, and each caller gets a reference to the same object.
    static const com::TypeLibInfo lib = build();
    return lib;
}

} // namespace thumbnail
