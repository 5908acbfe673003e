// SPDX-License-Identifier: MIT
#pragma once
// Which releases of AutoCAD a window offers: a release is offered when its
// automation class is registered, and only then are its items shown. The
// main window checks at every click on a single drawing (CheckAutoCAD), the
// viewer once when it loads (CheckAutoCADMenus); each check probes the
// registry anew and keeps nothing.

#include "main/cad/autocadreleases.h"

#include "platform/com/dispatch.h"
#include "utility/core/ibrantel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace controls {
class SmartUI;
}

namespace sketra::cad {

// Whether an automation class ("AutoCAD.Application.16") is registered.
using ReleaseProbe = std::function<bool(const QString &className)>;

// Registry.KeyExist of the utility library under the classes root; a
// lookup that fails, or no library, counts as a release not installed.
ReleaseProbe libraryProbe(com::ComPtr<brantel::_Brantel> root);

// A window's AutoCAD items by key: the group items (the drop-downs and
// submenus that hold the releases) and the items of each release.
struct AutoCadItemKeys {
    QStringList openGroups;    // e.g. "mnuOpenCAD", "tbrOpenCAD", "drpOpenCAD"
    QStringList insertGroups;  // e.g. "mnuInsertBlock", "tbrInsertBlock", "drpInsertBlock"
    struct ReleaseItem {
        qint16 release;
        QString key;           // an open or insert item of that release, in any bar
    };
    std::vector<ReleaseItem> releaseItems;
};

struct ItemState {
    QString key;
    bool on;
    friend bool operator==(const ItemState &, const ItemState &) = default;
};

// What a check found and what it turns on and off.
struct AutoCadCheck {
    // The code of the newest release found ("160"); empty when none is.
    QString code;
    // Each release item, shown when its release was found (table order).
    std::vector<ItemState> visible;
    // The group items: the open groups when any release was found, the
    // insert groups when the newest one found takes blocks (not R14 alone).
    std::vector<ItemState> enabled;
};

// The main window's check over R14 to 2007, and the viewer's over every
// release; one registry probe per release the window offers.
AutoCadCheck CheckAutoCAD(const AutoCadItemKeys &keys, const ReleaseProbe &registered);
AutoCadCheck CheckAutoCADMenus(const AutoCadItemKeys &keys, const ReleaseProbe &registered);

// Shows, hides, enables and disables the items in the bars that hold them.
void applyAutoCadCheck(const AutoCadCheck &check, std::span<controls::SmartUI *const> bars);

} // namespace sketra::cad
