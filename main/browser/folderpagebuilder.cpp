// SPDX-License-Identifier: MIT
#include "main/browser/folderpagebuilder.h"

#include "main/app/datetext.h"
#include "main/browser/statustext.h"
#include "main/browser/thumbnailsource.h"
#include "platform/filenames/fileinfo.h"

namespace sketra {

bool fillPage(PageHost &host, const BuildGeneration &generation, BuildGeneration::Ticket ticket, int items,
              int pageSize, const std::function<void(int k)> &add)
{
    for (int k = 1; k <= items; ++k) {
        add(k);
        if (isProgressPoint(k)) {
            host.setProgress(progressPercent(k, std::max(1, pageSize)));
            host.yield();
            // The yield may have run a newer build of this list to its end. Its items are in the
            // model by now, so the ticket is checked before another item is added.
            if (!generation.isCurrent(ticket))
                return false;
        }
    }
    return true;
}

void startOfBuild(PageHost &host, ListKind list)
{
    host.setToolbarEnabled(false);
    // A page build turns off its commands, the whole tool bar, the search
    // buttons and its own list's paging; the outermost build's end gives back
    // the tool bar, the search buttons and the commands that wait for it.
    host.setBuildCommandsEnabled(false);
    host.setSearchEnabled(false);
    host.setPagingEnabled(list, false);
}

void endOfBuild(PageHost &host, ListKind list)
{
    host.listFinished(list);
    host.setProgress(0);
}

void endOfOutermostBuild(PageHost &host)
{
    host.setToolbarEnabled(true);
    host.setSearchEnabled(true);
    host.setBuildCommandsEnabled(true);
    host.setBusy(false);
}

FolderPageBuilder::FolderPageBuilder(AppState &state, PageModel &model, FileList &files, PageHost &host,
                                     const PageServices &services, PageBuilds &builds)
    : m_state(state), m_model(model), m_files(files), m_host(host), m_services(services), m_builds(builds)
{
}

// Refreshes the names, works out the page's span, then adds its items one by one. The two guards
// below undo the build's state on each return and on an exception, so an early return needs no
// cleanup of its own.
void FolderPageBuilder::build(const QString &folder, qint16 &page)
{
    // Taking a ticket makes that of an older build of this list stale, even if this build returns
    // early.
    const BuildGeneration::Ticket ticket = m_builds.folder.start();
    m_state.ListingRun = false;
    BuildNesting::Scope running(m_builds.nesting, [this] { endOfOutermostBuild(m_host); });
    // Declared after `running` and so destroyed before it: the list's own end comes first, then,
    // for the outermost build, the return of the tool bar and commands.
    AtExit end([this] {
        endOfBuild(m_host, ListKind::Folder);
        m_state.ItemClickDone = false;
        m_state.ListingRun = true;
    });
    m_host.setBusy(true);

    const UserSettings &settings = m_state.Settings;
    // Set before the refresh, because a changed pattern is one of the things that make the refresh
    // read the folder again.
    m_files.setPattern(patternForFilter(settings.FilterMode, settings.FilterFile, m_files.pattern()));
    m_files.refresh();
    const int n = m_files.count();

    startOfBuild(m_host, ListKind::Folder);
    m_model.clear();
    m_host.hidePreview();

    const PageSpan span = pageSpan(n, settings.PageSize, page);
    // The caller's page number is corrected here, ahead of the early returns, so it matches
    // FolderPage even when no item gets added.
    page = span.page;
    m_state.FolderPage = {span.page, span.pageCount};
    m_state.FolderFileCount = n;

    const ThumbnailCache cache(settings.ThumbFolder, settings.ThumbBack, settings.ThumbWidth);
    const QString cacheFolder = cache.folderFor(folder);
    if (!ThumbnailCache::ensureFolder(cacheFolder)) {
        m_host.warn(QStringLiteral("请确定对磁盘有操作权限"));
        return;
    }

    m_host.setStatus(PanelFile, {});
    m_host.setStatus(PanelDwg, {});
    m_host.setStatus(PanelPath, {});
    if (n < 1) {
        m_host.setStatus(PanelList, folderListText(0, 0, 0));
        m_state.FolderPage = {0, 0};
        m_host.setPageButtons(ListKind::Folder, pageButtons(true, 0, 0));
        return;
    }
    m_host.setStatus(PanelList, folderListText(n, span.pageCount, span.page));
    if (folder.isEmpty())
        return;
    if (m_state.StartingUp)
        m_host.showWindow();
    m_host.yield();
    // A build that ran inside the yield has already filled the model and set the paging buttons;
    // going on would add this page's items to its own.
    if (!m_builds.folder.isCurrent(ticket))
        return;
    // The file list could not be pointed at the folder: nothing to list.
    if (m_files.folder() != folder)
        return;

    // A page that fails at an item (a catalogue that cannot be read) can be
    // asked for again.
    OnFailure paging([&] { m_host.setPageButtons(ListKind::Folder, pageButtons(false, span.page, span.pageCount)); });
    std::unique_ptr<CataloguePage> catalogue = m_services.catalogue ? m_services.catalogue() : nullptr;
    if (catalogue) {
        QStringList paths;
        // k counts from 1 but the file list from 0: with span.first at 40, k = 1 takes entry 40
        // and k = 2 entry 41.
        for (int k = 1; k <= span.items; ++k)
            paths << folder + m_files.name(span.first + k - 1);
        // Has to come before the first addItem, whose attributes() call then finds its record in
        // memory.
        catalogue->prefetch(paths);
    }
    ThumbnailSource thumbnails(cache, *m_services.maker, *m_services.icons, m_state.AppFolder);
    // Names are fetched from the file list as each item is added. A newer build may read that list
    // again during a yield, but fillPage stops before it asks for another name. A file that
    // addItem passes over still counts towards the progress.
    const bool whole = fillPage(m_host, m_builds.folder, ticket, span.items, settings.PageSize, [&](int k) {
        addItem(folder, m_files.name(span.first + k - 1), thumbnails, cacheFolder, catalogue.get());
    });
    // The newer build has set the paging buttons for its own page, so they are left alone.
    if (!whole)
        return;
    catalogue.reset();
    m_host.setPageButtons(ListKind::Folder, pageButtons(false, span.page, span.pageCount));
}

bool FolderPageBuilder::addItem(const QString &folder, const QString &name, ThumbnailSource &thumbnails,
                                const QString &cacheFolder, CataloguePage *catalogue)
{
    const QString path = folder + name;
    // The facts are read once and serve the file test, the thumbnail, the size and the date, so
    // these all describe the same state of the file.
    const std::optional<filenames::FileFacts> facts = filenames::factsOf(path);
    // Gone (or no longer a regular file) since the folder was read: the page
    // goes on with the next file.
    if (!facts || !facts->isFile())
        return false;

    PageItem item;
    item.name = name;
    item.path = path;
    item.largeIcon = thumbnails.largeIcon(path, *facts, cacheFolder);
    item.smallIcon = m_services.icons->icon(typeIconName(name), true);
    // Size, type and date come first and the catalogue's values follow in attribute order. A file
    // without a record has just the first three columns.
    item.columns << m_services.texts->sizeText(facts->size) << m_services.texts->typeName(path)
                 << generalDateText(facts->modified);
    if (catalogue) {
        if (const std::optional<ListAttributes> record = catalogue->attributes(path))
            for (const QString &value : *record)
                item.columns << value;
    }
    // Appended last, so that an exception from the catalogue lookup leaves no half-filled row in
    // the model.
    m_model.append(std::move(item));
    return true;
}

} // namespace sketra
