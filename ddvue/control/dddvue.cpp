#include "iddvue.h"

#include "platform/com/binding.h"

namespace ddvue {

const com::InterfaceInfo &_DDDVue::typeInfo()
{
    using com::method;
    using I = _DDDVue;
    // clang-format off
    static const com::InterfaceInfo info{"_DDDVue", I::iid, {
        //                          slot dispatch id name               parameters
        method<&I::LoadFile>       (-1,  1,         "LoadFile",        {"FileName"}),
        method<&I::ClearView>      (-1,  2,         "ClearView"),
        method<&I::ZoomIn>         (-1,  8,         "ZoomIn",          {"Factor"}),
        method<&I::ZoomOut>        (-1,  9,         "ZoomOut",         {"Factor"}),
        method<&I::SaveAsDwg>      (-1,  21,        "SaveAsDwg",       {"FileName", "Version"}),
        method<&I::SaveAsDxf>      (-1,  22,        "SaveAsDxf",       {"FileName", "Version", "Precision"}),
        method<&I::SaveAsBmp>      (-1,  36,        "SaveAsBmp",       {"FileName"}),
        method<&I::ClientToDrawing>(-1,  37,        "ClientToDrawing", {"X", "Y", "DrawingX", "DrawingY"}),
        method<&I::SaveAsDwf>      (-1,  39,        "SaveAsDwf",       {"FileName", "Version", "Format"}),
        method<&I::SetMode>        (-1,  42,        "SetMode",         {"Mode"}),
        method<&I::Print>          (-1,  49,        "Print",           {"ShowDialog", "ViewOnly", "FitToPage"}),
    }, {}, /*dispatchOnly=*/true};
    // clang-format on
    return info;
}

const com::InterfaceInfo &_DDDVueEvents::typeInfo()
{
    using com::method;
    using I = _DDDVueEvents;
    // clang-format off
    static const com::InterfaceInfo info{"_DDDVueEvents", I::iid, {
        //                       slot dispatch id    name         parameters
        method<&I::MouseMove>   (-1,  I::mouseMove, "MouseMove", {"X", "Y"}),
        method<&I::MouseDown>   (-1,  I::mouseDown, "MouseDown", {"X", "Y", "Button", "Shift"}),
    }, {}, /*dispatchOnly=*/true};
    // clang-format on
    return info;
}

} // namespace ddvue
