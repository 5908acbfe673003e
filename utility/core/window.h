// SPDX-License-Identifier: MIT
#pragma once

#include "iwindow.h"

#include "platform/windowmanager/windowmanager.h"

#include <functional>
#include <memory>

namespace brantel {

// Window requests go to the desktop's window manager; where there is none
// they answer False and change nothing.
class Window final : public com::Dispatch<_Window> {
public:
    static constexpr com::Guid clsid = com::guid("{d1261e56-1815-4fd5-bae4-1943d20a90d5}");

    using Connect = std::function<std::shared_ptr<wm::WindowManager>()>;

    // Connects to the display's window manager at each call.
    Window();
    explicit Window(Connect connect);

    void CloseAll(com::ComPtr<com::ICollection> NotClose) override;
    bool ToTop(qint32 hWnd) override;
    void OnTop(qint32 hWnd, bool YesOrNo) override;

private:
    Connect m_connect;
};

} // namespace brantel
