// SPDX-License-Identifier: MIT
#include "controlhost.h"

namespace sketra::test::viewer {

// Wraps the viewer control for tests: a call goes through its dispatch interface and leaves its
// status in `last` and `error`, which `failedWith` then compares.
Control::Control(ddvue::LoadSetup setup, ddvue::DxfCache cache)
    : ctrl(new ddvue::CDDVueCtrl(std::move(setup), std::move(cache))), ref(static_cast<ddvue::_DDDVue *>(ctrl))
{
    ctrl->resize(800, 600);
}

com::Variant Control::call(com::DispId id, std::vector<com::Variant> &args, quint16 kind)
{
    com::Variant result;
    com::ExcepInfo excep;
    last = ref->Invoke(id, kind, args, &result, &excep);
    error = excep;
    return result;
}

bool Control::failedWith(ddvue::Failure f) const
{
    // A failure numbered 5, say, must arrive as 0x80040005.
    return com::failed(last) && error.status == com::HRESULT(0x80040000 | qint32(f));
}

} // namespace sketra::test::viewer
