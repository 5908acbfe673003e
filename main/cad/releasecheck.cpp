// SPDX-License-Identifier: MIT
#include "main/cad/releasecheck.h"

#include "platform/controls/smartui.h"

#include <exception>

namespace sketra::cad {

namespace {

// Works out which AutoCAD items a window shows and enables, and applies the answer to its bars.
// CheckAutoCAD and CheckAutoCADMenus differ only in the host they pass to check(), which asks the
// probe about each release offered to that host and returns pairs of key and flag.
// applyAutoCadCheck then turns those pairs into tool states, so probing touches no bar.
AutoCadCheck check(AutoCadHost host, const AutoCadItemKeys &keys, const ReleaseProbe &registered)
{
    AutoCadCheck out;
    const AutoCadRelease *newest = nullptr;
    // Every release is probed, whatever the earlier answers: the newest one
    // found gives the code.
    for (const AutoCadRelease &r : autoCadReleases()) {
        if (!offeredBy(r, host))
            continue;
        // An empty probe counts as nothing found; calling an empty std::function would throw.
        const bool found = registered && registered(automationClass(r));
        for (const AutoCadItemKeys::ReleaseItem &item : keys.releaseItems)
            if (item.release == r.release)
                out.visible.push_back({item.key, found});
        // The last hit wins, so this is the newest release only while the table runs from oldest
        // to newest.
        if (found)
            newest = &r;
    }
    out.code = newest ? QString::fromLatin1(newest->code) : QString();
    for (const QString &key : keys.openGroups)
        out.enabled.push_back({key, newest != nullptr});
    // Only the newest release found decides here: an older one that takes blocks does not enable
    // the insert groups by itself.
    for (const QString &key : keys.insertGroups)
        out.enabled.push_back({key, newest && newest->insert});
    return out;
}

} // namespace

ReleaseProbe libraryProbe(com::ComPtr<brantel::_Brantel> root)
{
    // The lambda holds its own reference to the root, so the probe may outlive the caller's
    // pointer.
    return [root = std::move(root)](const QString &className) {
        try {
            const com::ComPtr<brantel::_Registry> registry = root ? root->Registry() : nullptr;
            return registry && registry->KeyExist(brantel::HKey::HKEY_CLASSES_ROOT, className);
        } catch (const std::exception &) {
            return false;
        }
    };
}

AutoCadCheck CheckAutoCAD(const AutoCadItemKeys &keys, const ReleaseProbe &registered)
{
    return check(AutoCadHost::MainWindow, keys, registered);
}

AutoCadCheck CheckAutoCADMenus(const AutoCadItemKeys &keys, const ReleaseProbe &registered)
{
    return check(AutoCadHost::Viewer, keys, registered);
}

void applyAutoCadCheck(const AutoCadCheck &check, std::span<controls::SmartUI *const> bars)
{
    // A bar without the key is skipped, and a key present in several bars is set in each of them.
    const auto each = [&](const ItemState &s, auto set) {
        for (controls::SmartUI *bar : bars)
            if (controls::Tool *t = bar->tool(s.key))
                set(*t, s.on);
    };
    for (const ItemState &s : check.enabled)
        each(s, [](controls::Tool &t, bool on) { t.setEnabled(on); });
    for (const ItemState &s : check.visible)
        each(s, [](controls::Tool &t, bool on) { t.setVisible(on); });
}

} // namespace sketra::cad
