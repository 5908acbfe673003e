// SPDX-License-Identifier: MIT
#include "iddvue.h"

#include "platform/com/binding.h"

namespace ddvue {

const com::InterfaceInfo &_DDDVue::typeInfo()
{
    using com::method;
    using I = _DDDVue;
    // clang-format off
    static const com::InterfaceInfo info{"_DDDVue", I::iid, {
        //                          slot dispatch id                 name               parameters
        method<&I::LoadFile>       (-1,  dispid::LoadFile,        "LoadFile",        {"FileName"}),
        method<&I::ClearView>      (-1,  dispid::ClearView,       "ClearView"),
        method<&I::ZoomIn>         (-1,  dispid::ZoomIn,          "ZoomIn",          {"Factor"}),
        method<&I::ZoomOut>        (-1,  dispid::ZoomOut,         "ZoomOut",         {"Factor"}),
        method<&I::SaveAsDwg>      (-1,  dispid::SaveAsDwg,       "SaveAsDwg",       {"FileName", "Version"}),
        method<&I::SaveAsDxf>      (-1,  dispid::SaveAsDxf,       "SaveAsDxf",       {"FileName", "Version", "Precision"}),
        method<&I::SaveAsBmp>      (-1,  dispid::SaveAsBmp,       "SaveAsBmp",       {"FileName"}),
        method<&I::ClientToDrawing>(-1,  dispid::ClientToDrawing, "ClientToDrawing", {"X", "Y", "DrawingX", "DrawingY"}),
        method<&I::SaveAsDwf>      (-1,  dispid::SaveAsDwf,       "SaveAsDwf",       {"FileName", "Version", "Format"}),
        method<&I::SetMode>        (-1,  dispid::SetMode,         "SetMode",         {"Mode"}),
        method<&I::Print>          (-1,  dispid::Print,           "Print",           {"ShowDialog", "ViewOnly", "FitToPage"}),
        method<&I::CancelLoad>     (-1,  dispid::CancelLoad,      "CancelLoad"),
        com::get<&I::EntitiesLeftOut>(-1, dispid::EntitiesLeftOut, "EntitiesLeftOut"),
    }, {}, /*dispatchOnly=*/true};
    // clang-format on
    return info;
}

// These rows must match what CDDVueCtrl fires: two 32-bit integers for mouseMove, and four for
// mouseDown in the order X, Y, Button, Shift. The identifiers come from the interface class
// itself, not from the dispid namespace that serves the operations.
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
