// SPDX-License-Identifier: MIT
#pragma once
// CThumbNailPropPage ("THUMBNAIL.ThumbNailPropPage.1"): the control's one
// property page, "General". It exchanges no data: there is nothing on it but
// a note.

#include "platform/com/dispatch.h"

#include <QWidget>

namespace thumbnail {

// What a property page offers its frame. Nothing of it is reached through
// Invoke; the interface is named so that the page can be created and asked
// for it.
class IPropertyPage : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{B196B28D-BAB4-101A-B69C-00AA00341D07}");
    static constexpr const char *interfaceName = "IPropertyPage";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~IPropertyPage() = default;
};

class CThumbNailPropPage final : public QWidget, public com::Dispatch<IPropertyPage> {
public:
    static constexpr com::Guid clsid = com::guid("{95BBB9AB-B004-4BF2-97E6-A08D9B2D9D32}");

    CThumbNailPropPage();
    static QString caption() { return QStringLiteral("General"); }
    static QString typeName() { return QStringLiteral("ThumbNail Property Page"); }

    static com::IDispatch *create();
};

} // namespace thumbnail
