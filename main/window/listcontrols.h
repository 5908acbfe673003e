// SPDX-License-Identifier: MIT
#pragma once
// The controls around the main window's two file lists: the tab switch, the
// paging buttons, the page boxes and "Go", the upkeep of items whose files
// have gone, and the right-click menu over a list, composed for what lies
// under the pointer.

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

namespace sketra {

class BrowserLists;
class FormMain;

class ListControls : public QObject {
    Q_OBJECT
public:
    ListControls(FormMain &form, BrowserLists &lists);
    ~ListControls() override;

    void tabClick();                   // SSTabMain Click
    void pagingClick(int index);       // Command1(0 … 7)
    void goClick(int index);           // Command2(0 | 1)
    // Drops the items whose files are gone, leaves none selected and none
    // current. Returns the number of items dropped.
    int RemoveMissingItems(int tab);

    // A mouse button released at `pos` (viewport coordinates) over the list
    // of `tab`. Returns true when the menu was composed and opened.
    bool mouseUp(int tab, Qt::MouseButton button, const QPoint &pos);
    // Opens the composed menu at a global position; set by tests to watch it.
    using PopupOpener = std::function<void(const QPoint &globalPos)>;
    void setPopupOpener(PopupOpener opener) { m_openPopup = std::move(opener); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormMain &m_form;
    BrowserLists &m_lists;
    PopupOpener m_openPopup;
};

} // namespace sketra
