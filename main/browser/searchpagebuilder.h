// SPDX-License-Identifier: MIT
#pragma once
// Builds one page of the search results into the search list: the twin of
// the folder page builder, sharing its cache, frame, icons and catalogue
// lookup. Each result's thumbnail lives in the cache folder of the result's
// own folder, which is made when a new thumbnail is stored.
//
// A newer search page stops an older one at its next yield, as a newer
// folder page does: both would otherwise fill the same list.

#include "main/app/appstate.h"
#include "main/browser/folderpagebuilder.h"
#include "main/browser/pagehost.h"
#include "main/browser/pagemodel.h"
#include "main/browser/pageservices.h"

namespace sketra {

class SearchPageBuilder {
public:
    SearchPageBuilder(AppState &state, PageModel &model, PageHost &host, const PageServices &services,
                      PageBuilds &builds);

    // ShowSearchPage over SearchResults and SearchResultCount; the page is
    // clamped and written back (0 when there are no results).
    void build(qint16 &page);

private:
    void addItem(const SearchRecord &hit, class ThumbnailSource &thumbnails, const class ThumbnailCache &cache,
                 CataloguePage *catalogue);

    AppState &m_state;
    PageModel &m_model;
    PageHost &m_host;
    PageServices m_services;
    PageBuilds &m_builds;
};

} // namespace sketra
