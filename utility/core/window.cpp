// SPDX-License-Identifier: MIT
// Window: the type information and the requests to the window manager.

#include "window.h"

#include "platform/com/binding.h"

namespace brantel {

const com::InterfaceInfo &_Window::typeInfo()
{
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_Window", _Window::iid, {
        //                           slot dispatch id  name        parameters
        method<&_Window::CloseAll>   (7,  0x60030000, "CloseAll", {"NotClose"}),
        method<&_Window::ToTop>      (8,  0x60030001, "ToTop",    {"hWnd"}),
        method<&_Window::OnTop>      (9,  0x60030002, "OnTop",    {"hWnd", "YesOrNo"}),
    }, {}};
    // clang-format on
    return info;
}

Window::Window() : Window([] { return std::shared_ptr<wm::WindowManager>(wm::connect()); }) {}

Window::Window(Connect connect) : m_connect(std::move(connect)) {}

void Window::CloseAll(com::ComPtr<com::ICollection> NotClose)
{
    // The library shows no forms of its own, so there is nothing to close.
}

bool Window::ToTop(qint32 hWnd)
{
    const std::shared_ptr<wm::WindowManager> manager = m_connect();
    if (!manager || !manager->available())
        return false;
    const auto window = wm::WindowId(quint32(hWnd));
    if (window == 0)
        return false;
    // Already in front: nothing to do, and a minimised window stays so.
    if (manager->activeWindow() == window)
        return true;
    const bool activated = manager->activate(window);
    manager->show(window, manager->isMinimised(window));
    return activated;
}

void Window::OnTop(qint32 hWnd, bool YesOrNo)
{
    const std::shared_ptr<wm::WindowManager> manager = m_connect();
    // As on any desktop, whether the window manager obliged is not reported.
    if (manager && manager->available())
        manager->setKeepAbove(wm::WindowId(quint32(hWnd)), YesOrNo);
}

} // namespace brantel
