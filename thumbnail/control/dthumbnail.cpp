// SPDX-License-Identifier: MIT
#include "idthumbnail.h"

#include "platform/com/binding.h"

namespace thumbnail {

// Builds the tables through which Invoke callers reach the control: each row ties a dispatch id
// and a member name to a C++ member function, with parameter names in the order of its arguments.
// A writable property takes two rows under one id, a get and a put. The accessor pair of
// bDwgBlackGround is bound twice, under id 0 and under id 2, so both ids act on the same state.
// Each table is a function-local static, built on the first call and shared by later ones, which
// is why a reference can be returned.
const com::InterfaceInfo &_DThumbNail::typeInfo()
{
    using com::get;
    using com::method;
    using com::put;
    using I = _DThumbNail;
    // clang-format off
    static const com::InterfaceInfo info{"_DThumbNail", I::iid, {
        //                          slot dispatch id                  name                 parameters
        get<&I::bDwgBlackGround>    (-1,  dispid::Value,              "_bDwgBlackGround"),
        put<&I::setbDwgBlackGround> (-1,  dispid::Value,              "_bDwgBlackGround", {"_bDwgBlackGround"}),
        get<&I::clrGroundColor>     (-1,  dispid::clrGroundColor,     "clrGroundColor"),
        put<&I::setclrGroundColor>  (-1,  dispid::clrGroundColor,     "clrGroundColor",   {"clrGroundColor"}),
        get<&I::bDwgBlackGround>    (-1,  dispid::bDwgBlackGround,    "bDwgBlackGround"),
        put<&I::setbDwgBlackGround> (-1,  dispid::bDwgBlackGround,    "bDwgBlackGround",  {"bDwgBlackGround"}),
        method<&I::GetFileIcon>     (-1,  dispid::GetFileIcon,        "GetFileIcon",      {"strInFileName", "strOutFileName",
                                                                                           "lExtFlag", "bIsLargIcon"}),
        method<&I::GetThumbNail>    (-1,  dispid::GetThumbNail,       "GetThumbNail",     {"strInFileName", "strOutFileName",
                                                                                           "iWidth", "iHeight", "lExtFlag"}),
        method<&I::GetLastErrorCode>(-1,  dispid::GetLastErrorCode,   "GetLastErrorCode"),
        method<&I::GetLastErrorLevel>(-1, dispid::GetLastErrorLevel,  "GetLastErrorLevel"),
        method<&I::AboutBox>        (-1,  dispid::AboutBox,           "AboutBox"),
    }, {}, /*dispatchOnly=*/true};
    // clang-format on
    return info;
}

const com::InterfaceInfo &_DThumbNailEvents::typeInfo()
{
    // The interface declares no members, so the table has no rows and carries only the name and
    // the iid.
    static const com::InterfaceInfo info{"_DThumbNailEvents", _DThumbNailEvents::iid, {}, {}, /*dispatchOnly=*/true};
    return info;
}

} // namespace thumbnail
