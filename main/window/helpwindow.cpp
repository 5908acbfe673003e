// SPDX-License-Identifier: MIT
#include "main/window/helpwindow.h"

#include <QAction>
#include <QIcon>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace sketra {

namespace {

constexpr int Width = 820;
constexpr int Height = 620;

} // namespace

HelpWindow::HelpWindow(const QString &firstPage, QWidget *parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormHelp"));
    setWindowTitle(QStringLiteral("Sketra 软件说明"));
    // It goes with the window that opened it, and is made again next time.
    setAttribute(Qt::WA_DeleteOnClose);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(QUrl::fromLocalFile(firstPage));
    setCentralWidget(m_browser);

    auto *bar = addToolBar(QStringLiteral("说明"));
    bar->setObjectName(QStringLiteral("HelpTools"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *back = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous-symbolic")), QStringLiteral("后退"),
                                   m_browser, &QTextBrowser::backward);
    QAction *forward = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next-symbolic")), QStringLiteral("前进"),
                                      m_browser, &QTextBrowser::forward);
    bar->addAction(QIcon::fromTheme(QStringLiteral("go-home-symbolic")), QStringLiteral("目录"), this,
                   &HelpWindow::home);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    resize(Width, Height);
    if (parent) {
        const QRect owner = parent->window()->geometry();
        move(owner.center() - QPoint(Width / 2, Height / 2));
    }
}

void HelpWindow::home()
{
    m_browser->home();
}

} // namespace sketra
