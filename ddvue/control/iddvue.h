// SPDX-License-Identifier: MIT
#pragma once
// `_DDDVue`: the viewer control's dispatch interface, and `_DDDVueEvents`,
// the events it raises. Both are dispinterfaces: hosts reach them through
// Invoke and dispatch identifiers only.
//
// Operations that fail raise an automation error (see errors.h); the
// conversion dialog shows its text, the viewer window ignores it.

#include "platform/com/dispatch.h"

namespace ddvue {

// The control's ProgID: its hosts create it by this.
inline constexpr char DDVueProgId[] = "DDVueLib.DDVue";

// The dispatch identifiers of _DDDVue's operations: hosts call them by
// these, and its table binds them.
namespace dispid {
inline constexpr com::DispId LoadFile = 1;
inline constexpr com::DispId ClearView = 2;
inline constexpr com::DispId ZoomIn = 8;
inline constexpr com::DispId ZoomOut = 9;
inline constexpr com::DispId SaveAsDwg = 21;
inline constexpr com::DispId SaveAsDxf = 22;
inline constexpr com::DispId SaveAsBmp = 36;
inline constexpr com::DispId ClientToDrawing = 37;
inline constexpr com::DispId SaveAsDwf = 39;
inline constexpr com::DispId SetMode = 42;
inline constexpr com::DispId Print = 49;
inline constexpr com::DispId CancelLoad = 60;
inline constexpr com::DispId EntitiesLeftOut = 61;
} // namespace dispid

class _DDDVue : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{678FE4A6-BA02-471A-8330-1CB7538233B4}");
    static constexpr const char *interfaceName = "_DDDVue";
    static const com::InterfaceInfo &typeInfo();

    // 1: shows a DWG or DXF file, at its extents. Returns once it is shown
    // or has failed; the caller's event loop runs meanwhile.
    virtual void LoadFile(const QString &FileName) = 0;
    // 2: shows nothing.
    virtual void ClearView() = 0;
    // 8, 9: scale × factor about the view's centre.
    virtual void ZoomIn(double Factor) = 0;
    virtual void ZoomOut(double Factor) = 0;
    // 21: the drawing as DWG of a release (12 R14, 13 R2000, 16 R2004).
    virtual void SaveAsDwg(QString &FileName, qint32 Version) = 0;
    // 22: the drawing as DXF; the two numbers are accepted and not used.
    virtual void SaveAsDxf(QString &FileName, qint32 Version, qint32 Precision) = 0;
    // 36: the view as a 24-bit BMP picture of the view's size.
    virtual void SaveAsBmp(QString &FileName) = 0;
    // 37: a view pixel as drawing coordinates; false (and nothing written)
    // while no drawing is shown, or only its stored preview.
    virtual bool ClientToDrawing(double X, double Y, double &DrawingX, double &DrawingY) = 0;
    // 39: the drawing as DWF.
    virtual void SaveAsDwf(QString &FileName, qint32 Version, qint32 Format) = 0;
    // 42: 1 pan by dragging, 2 zoom to the extents, 3 back to the previous
    // view, 4 zoom to a dragged window.
    virtual void SetMode(qint16 Mode) = 0;
    // 49: prints; see Print in ddvuectrl.h for the three switches.
    virtual void Print(bool ShowDialog, bool ViewOnly, bool FitToPage) = 0;
    // 60: ends a load under way (operation 1 then fails as cancelled);
    // nothing when none runs.
    virtual void CancelLoad() = 0;
    // 61 (read): how many entities of the file shown are not drawn, because
    // the DWG converter or the reader could not take them.
    virtual qint32 EntitiesLeftOut() = 0;

protected:
    ~_DDDVue() = default;
};

class _DDDVueEvents : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{9CD588DC-7775-4847-B379-E3F76F9F618E}");
    static constexpr const char *interfaceName = "_DDDVueEvents";
    static const com::InterfaceInfo &typeInfo();

    // 1: the pointer moved over the view, in view pixels.
    virtual void MouseMove(qint32 X, qint32 Y) = 0;
    // 2: a button went down: 1 left, 2 right, 4 middle; Shift holds 1 for
    // Shift, 2 for Ctrl, 4 for Alt.
    virtual void MouseDown(qint32 X, qint32 Y, qint32 Button, qint32 Shift) = 0;

    static constexpr com::DispId mouseMove = 1;
    static constexpr com::DispId mouseDown = 2;

protected:
    ~_DDDVueEvents() = default;
};

} // namespace ddvue
