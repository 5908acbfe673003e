// SPDX-License-Identifier: MIT
#pragma once
// The viewer control held the way a host holds it, by its reference count,
// and called by dispatch identifier, as the viewer window and the
// conversion dialog call it.

#include "ddvue/control/ddvuectrl.h"
#include "ddvue/errors.h"

#include "viewertest.h"

namespace sketra::test::viewer {

struct Control {
    explicit Control(ddvue::LoadSetup setup = realSetup(), ddvue::DxfCache cache = ddvue::DxfCache());
    ddvue::CDDVueCtrl *operator->() const { return ctrl; }
    // Calls an operation; its result, with the status in `last` and the
    // automation error in `error`.
    com::Variant call(com::DispId id, std::vector<com::Variant> &args, quint16 kind = com::Method);
    com::Variant call(com::DispId id, std::vector<com::Variant> &&args = {}) { return call(id, args); }
    bool failedWith(ddvue::Failure f) const;

    ddvue::CDDVueCtrl *ctrl;
    com::ComPtr<com::IDispatch> ref;
    com::HRESULT last = com::S_OK;
    com::ExcepInfo error;
};

} // namespace sketra::test::viewer
