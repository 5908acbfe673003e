#include "idthumbnail.h"

#include "platform/com/binding.h"

namespace thumbnail {

const com::InterfaceInfo &_DThumbNail::typeInfo()
{
    using com::get;
    using com::method;
    using com::put;
    using I = _DThumbNail;
    // clang-format off
    static const com::InterfaceInfo info{"_DThumbNail", I::iid, {
        //                          slot dispatch id name                 parameters
        get<&I::bDwgBlackGround>    (-1,  0,         "_bDwgBlackGround"),
        put<&I::setbDwgBlackGround> (-1,  0,         "_bDwgBlackGround", {"_bDwgBlackGround"}),
        get<&I::clrGroundColor>     (-1,  1,         "clrGroundColor"),
        put<&I::setclrGroundColor>  (-1,  1,         "clrGroundColor",   {"clrGroundColor"}),
        get<&I::bDwgBlackGround>    (-1,  2,         "bDwgBlackGround"),
        put<&I::setbDwgBlackGround> (-1,  2,         "bDwgBlackGround",  {"bDwgBlackGround"}),
        method<&I::GetFileIcon>     (-1,  3,         "GetFileIcon",      {"strInFileName", "strOutFileName",
                                                                          "lExtFlag", "bIsLargIcon"}),
        method<&I::GetThumbNail>    (-1,  4,         "GetThumbNail",     {"strInFileName", "strOutFileName",
                                                                          "iWidth", "iHeight", "lExtFlag"}),
        method<&I::GetLastErrorCode>(-1,  5,         "GetLastErrorCode"),
        method<&I::GetLastErrorLevel>(-1, 6,         "GetLastErrorLevel"),
        method<&I::AboutBox>        (-1,  -552,      "AboutBox"),
    }, {}, /*dispatchOnly=*/true};
    // clang-format on
    return info;
}

const com::InterfaceInfo &_DThumbNailEvents::typeInfo()
{
    static const com::InterfaceInfo info{"_DThumbNailEvents", _DThumbNailEvents::iid, {}, {}, /*dispatchOnly=*/true};
    return info;
}

} // namespace thumbnail
