// SPDX-License-Identifier: MIT
#pragma once
// `_Window`: bringing a window to the front, keeping it on top, and closing
// the library's own forms. Windows are addressed by their native ids.
// Members are declared in slot order (slot 7 first).

#include "platform/com/collection.h"

namespace brantel {

class _Window : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{196e7fb7-f6a6-4d0c-94e4-a0bb2a7b1c66}");
    static constexpr const char *interfaceName = "_Window";
    static const com::InterfaceInfo &typeInfo();

    virtual void CloseAll(com::ComPtr<com::ICollection> NotClose) = 0; // 7
    virtual bool ToTop(qint32 hWnd) = 0;                               // 8
    virtual void OnTop(qint32 hWnd, bool YesOrNo) = 0;                 // 9

protected:
    ~_Window() = default;
};

} // namespace brantel
