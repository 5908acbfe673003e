// SPDX-License-Identifier: MIT
#pragma once
// The table of running objects: an application that wants to be found while
// it runs registers its object under its class, and a caller asks for "the
// running object of this class" instead of creating a new one.
//
// The table belongs to the process, held by the copy of this layer that the
// program links: objects are registered by the program (or a test) that made
// them, and stay alive while they are registered.

#include "dispatch.h"

#include <QString>

namespace com {

// No object of the class is registered as running.
inline constexpr HRESULT MK_E_UNAVAILABLE = hr(0x800401E3);

using RunningCookie = quint32;

// Registers `object` as the running object of its class and keeps a reference
// to it until it is revoked. The cookie is never 0. When the class already
// has a running object, the earlier one stays the one that is found.
RunningCookie registerActiveObject(IDispatch *object, const Guid &clsid);
// Withdraws a registration and drops its reference; False for an unknown cookie.
bool revokeActiveObject(RunningCookie cookie);

// The running object of the class; throws MK_E_UNAVAILABLE when none runs
// (and REGDB_E_CLASSNOTREG when a ProgID names no class).
ComPtr<IDispatch> activeObject(const Guid &clsid);
ComPtr<IDispatch> activeObject(const QString &clsidOrProgId);

// A registration for as long as the object lives.
class RunningRegistration {
public:
    RunningRegistration(IDispatch *object, const Guid &clsid) : m_cookie(registerActiveObject(object, clsid)) {}
    ~RunningRegistration() { revokeActiveObject(m_cookie); }
    RunningRegistration(const RunningRegistration &) = delete;
    RunningRegistration &operator=(const RunningRegistration &) = delete;

private:
    RunningCookie m_cookie;
};

} // namespace com
