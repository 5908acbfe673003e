// SPDX-License-Identifier: MIT
#pragma once
// The window's side of a page build: the commands it turns off and on, the
// status bar, the paging buttons, the preview pane, the pointer and the
// event loop. The main window implements it; tests record what a build asks.

#include "main/browser/pagemodel.h"
#include "main/browser/paging.h"

#include <QString>

namespace sketra {

class PageHost {
public:
    virtual ~PageHost() = default;

    // Off: the commands of the menu bar and the tool bar that a page build
    // turns off while it runs (the command table says which). On: those of
    // them that the outermost build's end gives back; the rest wait for the
    // next item click.
    virtual void setBuildCommandsEnabled(bool on) = 0;
    // The whole tool bar.
    virtual void setToolbarEnabled(bool on) = 0;
    // The search buttons of both tabs.
    virtual void setSearchEnabled(bool on) = 0;
    // The four paging buttons and "Go" of a list's tab.
    virtual void setPagingEnabled(ListKind list, bool on) = 0;
    virtual void setStatus(const QString &panel, const QString &text) = 0;
    virtual void setProgress(int percent) = 0;
    virtual void setPageButtons(ListKind list, const PageButtons &state) = 0;
    virtual void hidePreview() = 0;
    // Hourglass while the outermost build runs, the normal pointer after it.
    virtual void setBusy(bool busy) = 0;
    // A folder build during start-up shows the main window before it fills
    // the list.
    virtual void showWindow() = 0;
    // Lets pending window events run; a newer build may run inside it.
    virtual void yield() = 0;
    // A message with the warning title and the error icon.
    virtual void warn(const QString &text) = 0;
    // The list has its page: in the thumbnail view it is scrolled to its
    // right end, and it has no selected item.
    virtual void listFinished(ListKind list) = 0;
};

} // namespace sketra
