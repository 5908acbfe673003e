// SPDX-License-Identifier: MIT
#include "main/browser/searchpagebuilder.h"

#include "main/app/datetext.h"
#include "main/app/folderpath.h"
#include "main/browser/statustext.h"
#include "main/browser/thumbnailsource.h"

#include "platform/filenames/fileinfo.h"
#include "platform/filenames/shownname.h"

namespace sketra {

// Fills the search list with one page of results and keeps the status bar and page buttons in step
// with it. build() works out which results belong to the page and publishes the new counts before
// any row exists, then has addItem() turn one result at a time into a row. The state, model, host
// and build records are held by reference and must outlive the builder. The services are held as a
// copy, whose maker, icons and texts must be set.
SearchPageBuilder::SearchPageBuilder(AppState &state, PageModel &model, PageHost &host,
                                     const PageServices &services, PageBuilds &builds)
    : m_state(state), m_model(model), m_host(host), m_services(services), m_builds(builds)
{
}

void SearchPageBuilder::build(qint16 &page)
{
    const BuildGeneration::Ticket ticket = m_builds.search.start();
    // Declared before `end`, so it is destroyed after it: this page's own closing work runs first,
    // the outermost build's last.
    BuildNesting::Scope running(m_builds.nesting, [this] { endOfOutermostBuild(m_host); });
    // Runs on every way out, a stopped page included. With ItemClickDone cleared,
    // doubleClickAction() has nothing to open until an item is clicked again.
    AtExit end([this] {
        endOfBuild(m_host, ListKind::Search);
        m_state.ItemClickDone = false;
    });
    m_host.setBusy(true);

    // The count is held to the records really stored, since it bounds the indexing below: a count
    // of 30 over 20 records gives 20, a negative one 0.
    const int n = int(std::clamp<qsizetype>(m_state.SearchResultCount, 0, m_state.SearchResults.size()));
    startOfBuild(m_host, ListKind::Search);
    m_model.clear();
    m_host.hidePreview();

    const UserSettings &settings = m_state.Settings;
    const PageSpan span = pageSpan(n, settings.PageSize, page);
    page = span.page;
    m_state.SearchFileCount = n;
    m_state.SearchPage = {span.page, span.pageCount};
    m_host.setStatus(PanelList, searchListText(n, span.pageCount, span.page));
    m_host.setStatus(PanelFile, {});
    m_host.setStatus(PanelDwg, {});
    m_host.setStatus(PanelPath, {});

    const ThumbnailCache cache(settings.ThumbFolder, settings.ThumbBack, settings.ThumbWidth);
    // A page that fails at an item (a catalogue that cannot be read) can be
    // asked for again.
    OnFailure paging([&] { m_host.setPageButtons(ListKind::Search, pageButtons(n < 1, span.page, span.pageCount)); });
    std::unique_ptr<CataloguePage> catalogue = m_services.catalogue && n > 0 ? m_services.catalogue() : nullptr;
    if (catalogue) {
        QStringList paths;
        // k counts from 1 and span.first from 0: with span.first 25, k = 1 reads record 25.
        for (int k = 1; k <= span.items; ++k)
            paths << m_state.SearchResults[span.first + k - 1].FullPath;
        catalogue->prefetch(paths);
    }
    ThumbnailSource thumbnails(cache, *m_services.maker, *m_services.icons, m_state.AppFolder);
    const bool whole = fillPage(m_host, m_builds.search, ticket, span.items, settings.PageSize, [&](int k) {
        addItem(m_state.SearchResults[span.first + k - 1], thumbnails, cache, catalogue.get());
    });
    // A stopped page leaves the buttons alone; the guards above still run.
    if (!whole)
        return;
    catalogue.reset();
    m_host.setPageButtons(ListKind::Search, pageButtons(n < 1, span.page, span.pageCount));
}

void SearchPageBuilder::addItem(const SearchRecord &hit, ThumbnailSource &thumbnails, const ThumbnailCache &cache,
                                CataloguePage *catalogue)
{
    const QString &path = hit.FullPath;
    const std::optional<filenames::FileFacts> facts = filenames::factsOf(path);
    // A result whose file has gone since the search is left out.
    if (!facts || !facts->isFile())
        return;

    PageItem item;
    item.name = hit.Name;
    item.path = path;
    item.largeIcon = thumbnails.largeIcon(path, *facts, cache.folderFor(folderOf(path)));
    item.smallIcon = m_services.icons->icon(typeIconName(fileNameOf(path)), true);
    // A name search leaves the size of its hits unread (-1): it is read here.
    item.columns << m_services.texts->sizeText(hit.Size < 0 ? facts->size : hit.Size) << filenames::shownText(path)
                 << m_services.texts->typeName(path) << creationDateText(facts->created);
    // Without a catalogue or a record for this path, the row simply ends after its four file
    // columns.
    if (catalogue) {
        if (const std::optional<ListAttributes> record = catalogue->attributes(path))
            for (const QString &value : *record)
                item.columns << value;
    }
    m_model.append(std::move(item));
}

} // namespace sketra
