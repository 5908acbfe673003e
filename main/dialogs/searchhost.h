// SPDX-License-Identifier: MIT
#pragma once
// The main window's side of a search: its search tab and search list, and
// the preview pane. The search dialog asks for these; the main window
// implements them, tests record what a search asks.

#include <QString>

namespace sketra {

class SearchHost {
public:
    virtual ~SearchHost() = default;

    // Brings the search tab (SSTabMain's tab 1) to the front. The dialog
    // holds TabClickSuppressed meanwhile, so the tab's own click handler
    // leaves the list alone.
    virtual void showSearchTab() = 0;
    // Hides the preview pane (PicturePreview).
    virtual void hidePreview() = 0;
    // The caption of the search tab.
    virtual void setSearchTabCaption(const QString &caption) = 0;
    // Empties the search list (ListViewSearch).
    virtual void clearSearchList() = 0;
    // ShowSearchPage over SearchResults; the page is clamped and written back.
    virtual void showSearchPage(qint16 &page) = 0;
};

} // namespace sketra
