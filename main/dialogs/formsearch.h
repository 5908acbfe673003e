// SPDX-License-Identifier: MIT
#pragma once
// The search dialog: files found by name in the folders ticked in its own
// folder tree, optionally only those whose catalogue record meets attribute
// conditions (words in any of ten attributes, an issue date or a range of
// them). The hits go into SearchResults; the main window's search tab shows
// them page by page.
//
// The main window shows it modally from both search buttons (showSearch).
// After a search it hides itself and keeps its ticks and boxes for the next
// showing; "退出", Esc and the title bar's close button unload it, and the
// next showing loads it afresh from the remembered values. Closing it while
// a scan runs stops the scan first.
//
// The scan lets window events run as it reads, so that the same button
// ("停止(&S)" meanwhile) stops it.

#include "main/app/appstate.h"
#include "main/catalogue/searchfolders.h"
#include "main/catalogue/searchstatement.h"
#include "main/dialogs/searchhost.h"

#include <QDialog>
#include <QPointer>
#include <QSet>

#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace controls {
class DatePicker;
class FolderItem;
class FolderView;
} // namespace controls
namespace settings {
class Store;
}
namespace ui {
class Prompter;
}

namespace sketra {

struct SearchServices {
    AppState &state;
    settings::Store &store;
    ui::Prompter &prompter;
    SearchHost &host;
    // The folder tree's root folder (the desktop); empty: the home folder.
    QString rootFolder;
    // Lets window events run during the scan; empty: the event loop runs,
    // in slices short enough for a click to be handled at once.
    std::function<void()> yield;
};

class FormSearch : public QDialog {
    Q_OBJECT
public:
    // Load: places the dialog and fills its boxes from the remembered values.
    FormSearch(const SearchServices &services, QWidget *parent = nullptr);
    ~FormSearch() override;

    // Shows the dialog modally over `owner`, loading it into `slot` when it
    // is not loaded, and unloads it when the user closed it.
    static void showSearch(QPointer<FormSearch> &slot, const SearchServices &services, QWidget *owner);

    // The search statement's text, or "" when no attribute condition is set.
    QString BudSql() const;
    // The same statement, ready to run with its values bound.
    catalogue::SearchStatement searchStatement() const;

    // Command1: starts a search, or stops the one that runs.
    void Command1_Click();
    // Command2: unloads the dialog.
    void Command2_Click();

    bool isSearching() const { return m_searchRunning; }
    // Whether the dialog was closed and waits to be dropped by its owner.
    bool unloadRequested() const { return m_unloadRequested; }
    const QStringList &checkedFolders() const { return m_checked.folders(); }

    // The controls, for tests that drive the dialog as a user does.
    QComboBox *patternBox() const { return m_pattern; }
    // Attribute box i: 0 to 10, not 8.
    QLineEdit *attributeBox(int i) const { return m_boxes[size_t(i)]; }
    controls::DatePicker *datePicker(int k) const { return m_pickers[size_t(k)]; }
    controls::FolderView *folderTree() const { return m_folders; }
    QPushButton *searchButton() const { return m_search; }
    QPushButton *exitButton() const { return m_exit; }

public slots:
    // Esc, the title bar's close button and "退出": the dialog is unloaded;
    // a running scan is stopped first and the dialog goes once it ended.
    void reject() override;

private:
    void buildLayout();
    void place();
    void loadRemembered();
    void saveRemembered(const QString &pattern);
    void onTick(const controls::FolderItem &item);
    void runSearch();
    void scanFolders(const QStringList &folders, bool useMatches);
    void endSearch();
    void showError(const QString &text);

    SearchServices m_services;
    catalogue::CheckedFolders m_checked;
    QSet<QString> m_matchList;
    bool m_searchRunning = false;
    bool m_unloadRequested = false;

    controls::FolderView *m_folders = nullptr;
    QComboBox *m_pattern = nullptr;
    std::array<QLineEdit *, 11> m_boxes{};  // index 8 stays empty: the dates
    std::array<controls::DatePicker *, 2> m_pickers{};
    QPushButton *m_search = nullptr;
    QPushButton *m_exit = nullptr;
};

// The text shown when the database rejects the search statement (it names a
// column the table lacks): the conditions of `lastSql` between brackets.
QString rejectedStatementText(const QString &lastSql);

} // namespace sketra
