#include "thumbnaillib.h"

#include "enums.h"

#include "thumbnail/control/thumbnailctrl.h"
#include "thumbnail/control/thumbnailproppage.h"

namespace thumbnail {

namespace {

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
    control.create = &CThumbNailCtrl::create;
    control.control = true;

    com::CoClassInfo page;
    page.name = QStringLiteral("ThumbNailPropPage");
    page.clsid = CThumbNailPropPage::clsid;
    page.progId = QStringLiteral("THUMBNAIL.ThumbNailPropPage.1");
    page.defaultInterface = &IPropertyPage::typeInfo;
    page.create = &CThumbNailPropPage::create;

    lib.classes = {control, page};
    lib.interfaces = {&_DThumbNail::typeInfo, &_DThumbNailEvents::typeInfo};
    for (const EnumDescription &e : enumerations()) {
        com::EnumInfo info;
        info.name = QString::fromLatin1(e.name);
        for (const EnumItem &item : e.items)
            info.values.emplace_back(QString::fromLatin1(item.name), item.value);
        lib.enums.push_back(std::move(info));
    }
    return lib;
}

} // namespace

const com::TypeLibInfo &typeLib()
{
    static const com::TypeLibInfo lib = build();
    return lib;
}

} // namespace thumbnail
