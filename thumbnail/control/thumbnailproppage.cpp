// SPDX-License-Identifier: MIT
#include "thumbnailproppage.h"

#include <QApplication>
#include <QLabel>

#include <stdexcept>

namespace thumbnail {

// Supplies the interface table, the fixed-size window and the creator of a property page that only
// shows a note.
const com::InterfaceInfo &IPropertyPage::typeInfo()
{
    static const com::InterfaceInfo info{"IPropertyPage", IPropertyPage::iid, {}, {}, /*dispatchOnly=*/true};
    return info;
}

CThumbNailPropPage::CThumbNailPropPage()
{
    // 250 × 62 dialog units of an 8-point face, one note across the middle.
    setWindowTitle(caption());
    // A dialog unit here is 6/4 pixel across and 13/8 down: 250 × 6 / 4 = 375, and 62 × 13 / 8 =
    // 100.75, rounded to 101.
    setFixedSize(375, 101);
    auto *note = new QLabel(QStringLiteral("ThumbNail has no properties to set here."), this);
    note->setGeometry(10, 41, 343, 26);
}

com::IDispatch *CThumbNailPropPage::create()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("the ThumbNail property page needs a QApplication");
    return new CThumbNailPropPage();
}

} // namespace thumbnail
