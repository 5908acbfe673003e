// SPDX-License-Identifier: MIT
#pragma once
// The program's help window: the help pages read by Qt's text browser, with
// back, forward and the first page on a small tool bar. Links between the
// pages open in the window; other links open in the desktop's browser.

#include <QMainWindow>
#include <QString>

class QTextBrowser;

namespace sketra {

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // `firstPage`: the full path of the help's first page.
    explicit HelpWindow(const QString &firstPage, QWidget *parent = nullptr);

    QTextBrowser &browser() const { return *m_browser; }
    // Shows the first page again.
    void home();

private:
    QTextBrowser *m_browser = nullptr;
};

} // namespace sketra
