// SPDX-License-Identifier: MIT
#pragma once
// The two file lists of the main window and everything that fills them or
// reacts to them: the folder and search page builders, the hidden file list,
// the item click with its status bar and preview, the selection, select all,
// the double-click and the preview pane's resize.
//
// The window hosts the two list views (one page model each, shown as
// thumbnails, list or report); these fill them and answer the window's
// folder page requests.

#include "main/app/handlerguard.h"
#include "main/browser/filelist.h"
#include "main/browser/filelistview.h"
#include "main/browser/folderpagebuilder.h"
#include "main/browser/pagemodel.h"
#include "main/browser/selection.h"
#include "main/browser/shellservices.h"

#include <QObject>

#include <functional>
#include <memory>

namespace controls {
class ImageBox;
}

namespace sketra {

class FormMain;
class PreviewPane;

// Where getSelFiles puts the selected items' paths.
enum class SelectionTarget {
    Selection,  // AppState::SelectedFiles
    Clipboard,  // AppState::FileClipboard
    CountOnly,  // nowhere: they are only counted
};

class BrowserLists : public QObject {
    Q_OBJECT
public:
    explicit BrowserLists(FormMain &form);
    ~BrowserLists() override;

    // 0: the folder list (ListViewMain); any other: the search list.
    FileListView &view(int tab) const;
    PageModel &model(int tab) const { return view(tab).model(); }
    // The list on the current tab.
    FileListView &currentView() const;
    // The path of that list's current item; empty when it has none.
    QString currentPath() const;
    FileList &fileMain() { return m_fileMain; }

    // ShowFolderPage and ShowSearchPage. A failure of the build (a catalogue
    // that cannot be read) ends it at that item and is shown; the program
    // goes on.
    void showFolderPage(const QString &folder, qint16 &page);
    void showSearchPage(qint16 &page);
    // The files of `folder` (ending in "/") changed: a file operation
    // renamed, deleted, copied or moved some. Its listing is read again
    // before it is shown next.
    void folderChanged(const QString &folder);

    // LV_ItemClick: `path` is the clicked item's tag.
    void itemClick(const QString &path);
    // After the items of the list on the current tab changed under its
    // selection (a delete, a move, a page built afresh): the commands that
    // act on the selection, the status bar and the preview follow what is
    // selected now, as an item click on its current item would set them;
    // with nothing selected every such command is off.
    void followSelection();
    // GetSelFiles: the selected items' paths go to `target`. Returns the
    // number of selected items.
    int getSelFiles(SelectionTarget target);
    // getSelFiles(Selection) for a command on the selection: false when
    // nothing is selected.
    bool takeSelection();
    void selectAll();
    // The lists' double-click.
    void doubleClick(int tab);
    // The preview pane was resized.
    void previewResized();
    void setViewMode(FileListView::Mode mode);
    // The size texts of the utility library and the file types' icons that
    // the lists show.
    FileTexts &fileTexts();
    TypeIcons &typeIcons() { return m_icons; }

    // CheckAutoCAD, for one selected drawing; the AutoCAD entries stay as
    // they are while it is not set.
    void setCheckAutoCad(std::function<void()> check) { m_checkAutoCad = std::move(check); }
    // What a double-click on a drawing opens: the viewer.
    void setOpenViewer(std::function<void()> open) { m_openViewer = std::move(open); }
    // What a double-click on any other file opens: its type's program.
    void setOpenWithShell(std::function<void(const QString &)> open) { m_openWithShell = std::move(open); }

    // Shows an error that reached a handler of the lists.
    ErrorReport report() const;

private:
    ThumbnailMaker &maker();
    PreviewPane &preview();
    PageServices services();
    void apply(const std::vector<CommandState> &commands);

    FormMain &m_form;
    FileList m_fileMain;
    PageBuilds m_builds;
    std::unique_ptr<PageHost> m_host;
    std::unique_ptr<ThumbnailMaker> m_maker;
    std::unique_ptr<LibraryFileTexts> m_texts;
    ThemeTypeIcons m_icons;
    controls::ImageBox *m_imageBox = nullptr;
    std::unique_ptr<PreviewPane> m_preview;
    std::function<void()> m_checkAutoCad;
    std::function<void()> m_openViewer;
    std::function<void(const QString &)> m_openWithShell;
};

} // namespace sketra
