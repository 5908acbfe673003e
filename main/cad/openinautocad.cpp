// SPDX-License-Identifier: MIT
#include "main/cad/openinautocad.h"

#include "main/cad/acadautomation.h"
#include "main/cad/autocadreleases.h"

#include <exception>

namespace sketra::cad {

namespace {

// R14 has no script road: its running instance is driven by automation.
constexpr int R14 = 14;

com::ComPtr<com::IDispatch> runningOrNew(const QString &className)
{
    // A running instance is preferred, so a second one is started only when none is found. The
    // result is still empty when neither can be had.
    com::ComPtr<com::IDispatch> app = runningAcad(className);
    return app ? app : newAcad(className);
}

} // namespace

AcadDesktop libraryDesktop(com::ComPtr<brantel::_Brantel> root)
{
    AcadDesktop d;
    // Nothing connects here; the connection is made each time `windows` is called.
    d.windows = [] { return desktopwin::connect(); };
    // The lambda owns the moved root, which therefore lives as long as `toTop` or a copy of it.
    d.toTop = [root = std::move(root)](quint32 window) {
        try {
            const com::ComPtr<brantel::_Window> w = root ? root->Window() : nullptr;
            return w && w->ToTop(qint32(window));
        } catch (const std::exception &) {
            // A missing root, a missing Window object and a failed call all become False, which
            // openByScript reports as NotInFront.
            return false;
        }
    };
    return d;
}

ScriptRoadOutcome OpenInAutoCAD(const QString &path, int release, const QString &appFolder,
                                const AcadDesktop &desktop)
{
    const AutoCadRelease *r = findRelease(release);
    // An empty outcome means NotTaken, for which scriptRoadMessage has no text. The automation
    // roads below return the same, whether or not their steps worked.
    if (!r)
        return {};
    const QString className = automationClass(*r);
    if (r->release != R14) {
        // Only asks whether the release runs; the instance itself is not used, as openByScript
        // finds its window by caption.
        if (runningAcad(className)) {
            // Held in a local because the script road gets only a reference to it. Without a
            // `windows` function, NoDesktopWindows stands in.
            std::unique_ptr<desktopwin::DesktopWindows> windows =
                desktop.windows ? desktop.windows() : std::make_unique<desktopwin::NoDesktopWindows>();
            return openByScript(appFolder, path, {*windows, desktop.toTop, desktop.focusTimeoutMs});
        }
        // No running instance was found just above, so a new one is asked for directly.
        openByAutomation(newAcad(className).get(), path);
        return {};
    }
    openByAutomation(runningOrNew(className).get(), path);
    return {};
}

void InsertAsBlock(const QString &paths, int release)
{
    const AutoCadRelease *r = findRelease(release);
    if (!r || !r->insert)
        return;
    // The temporary pointer holds the application until insertBlocks returns, so passing the bare
    // pointer is enough.
    insertBlocks(runningOrNew(automationClass(*r)).get(), paths);
}

} // namespace sketra::cad
