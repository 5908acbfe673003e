// SPDX-License-Identifier: MIT
#pragma once
// `_DThumbNail`: the control's dispatch interface, and `_DThumbNailEvents`,
// its event interface, which has no members (the control fires no events).
//
// Both are dispinterfaces: clients reach them through Invoke only, so their
// table rows carry no slots.

#include "thumbnail/enums.h"

#include "platform/com/dispatch.h"

namespace thumbnail {

// The control's ProgID: its host creates it by this.
inline constexpr char ThumbNailProgId[] = "THUMBNAIL.ThumbNailCtrl.1";

// The dispatch identifiers of _DThumbNail's members: its host calls them by
// these, and its table binds them.
namespace dispid {
inline constexpr com::DispId Value = 0;  // the control's value: bDwgBlackGround
inline constexpr com::DispId clrGroundColor = 1;
inline constexpr com::DispId bDwgBlackGround = 2;
inline constexpr com::DispId GetFileIcon = 3;
inline constexpr com::DispId GetThumbNail = 4;
inline constexpr com::DispId GetLastErrorCode = 5;
inline constexpr com::DispId GetLastErrorLevel = 6;
inline constexpr com::DispId AboutBox = -552;
} // namespace dispid

class _DThumbNail : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{257242DF-DB53-43D5-B00F-6AB300061B22}");
    static constexpr const char *interfaceName = "_DThumbNail";
    static const com::InterfaceInfo &typeInfo();

    virtual com::OleColor clrGroundColor() = 0;
    virtual void setclrGroundColor(com::OleColor value) = 0;
    // Also the control's default value (dispatch id 0).
    virtual bool bDwgBlackGround() = 0;
    virtual void setbDwgBlackGround(bool value) = 0;
    virtual bool GetFileIcon(const QString &strInFileName, const QString &strOutFileName, PicOutFormat lExtFlag,
                             IconSize bIsLargIcon) = 0;
    virtual bool GetThumbNail(const QString &strInFileName, const QString &strOutFileName, qint32 iWidth,
                              qint32 iHeight, PicOutFormat lExtFlag) = 0;
    virtual qint32 GetLastErrorCode() = 0;
    virtual qint32 GetLastErrorLevel() = 0;
    // Declared for clients; the control has no about box.
    virtual void AboutBox() = 0;

protected:
    ~_DThumbNail() = default;
};

class _DThumbNailEvents : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{1659B437-C2F0-4011-856B-61AFCD4589EC}");
    static constexpr const char *interfaceName = "_DThumbNailEvents";
    static const com::InterfaceInfo &typeInfo();

protected:
    ~_DThumbNailEvents() = default;
};

} // namespace thumbnail
