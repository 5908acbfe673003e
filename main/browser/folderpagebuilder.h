// SPDX-License-Identifier: MIT
#pragma once
// Builds one page of the current folder's files into the folder list:
// filter, page arithmetic, thumbnails from the cache or the control, the
// file type's small icon, size, type, date and the catalogue attributes; the
// status bar and the paging buttons follow.
//
// Pending window events run before the first item and at the 3rd, 23rd, 43rd …
// item; a build started there (another folder, refresh, a filter) runs to its
// end inside the wait, and the older build gives up at its next yield.

#include "main/app/appstate.h"
#include "main/browser/buildguard.h"
#include "main/browser/filelist.h"
#include "main/browser/pagehost.h"
#include "main/browser/pagemodel.h"
#include "main/browser/pageservices.h"

#include <QString>

#include <functional>

namespace sketra {

// What the builds of both lists share: the commands they turn off belong to
// the whole window, so only the outermost build's end gives them back.
struct PageBuilds {
    BuildNesting nesting;
    BuildGeneration folder;
    BuildGeneration search;
};

class FolderPageBuilder {
public:
    FolderPageBuilder(AppState &state, PageModel &model, FileList &files, PageHost &host,
                      const PageServices &services, PageBuilds &builds);

    // ShowFolderPage of `folder` (ending in "/"): the page is clamped and
    // written back (0 for an empty folder). An error of the
    // catalogue leaves the build at that item and reaches the caller; the
    // commands are given back all the same.
    void build(const QString &folder, qint16 &page);

private:
    bool addItem(const QString &folder, const QString &name, class ThumbnailSource &thumbnails,
                 const QString &cacheFolder, CataloguePage *catalogue);

    AppState &m_state;
    PageModel &m_model;
    FileList &m_files;
    PageHost &m_host;
    PageServices m_services;
    PageBuilds &m_builds;
};

// The items of a page, 1 … `items`, added by `add`; window events run at
// the progress points, after which a newer build of the same list (a newer
// ticket of `generation`) stops this one. False when it was stopped.
bool fillPage(PageHost &host, const BuildGeneration &generation, BuildGeneration::Ticket ticket, int items,
              int pageSize, const std::function<void(int k)> &add);

// The start of every build: the commands above go off.
void startOfBuild(PageHost &host, ListKind list);
// The end of every build, on every way out: the list's own end, then, for
// the outermost build, the commands, the pointer and the progress bar.
void endOfBuild(PageHost &host, ListKind list);
void endOfOutermostBuild(PageHost &host);

} // namespace sketra
