// SPDX-License-Identifier: MIT
#include "main/window/helpwindow.h"

#include "platform/filenames/fileinfo.h"
#include "platform/filenames/fileurl.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace sketra {

namespace {

constexpr int Width = 820;
constexpr int Height = 620;
// No help page or picture is anywhere near this.
constexpr qint64 LargestPage = 16 * 1024 * 1024;

// The text browser with the pages and their pictures read by their names'
// bytes: the help lies in the program's folder, which may be named in GBK,
// and Qt's own reading of a file: URL would look in the folder of the
// U+FFFD spelling.
class HelpBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override
    {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile())
            return QTextBrowser::loadResource(type, name);
        // Only a regular file is read: a pipe would stop the program.
        QFile file;
        if (!filenames::openForReading(filenames::nameOfUrl(url), file) || file.size() > LargestPage)
            return {};
        return file.readAll();
    }
};

} // namespace

HelpWindow::HelpWindow(const QString &firstPage, QWidget *parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormHelp"));
    setWindowTitle(QStringLiteral("Sketra 软件说明"));
    // It goes with the window that opened it, and is made again next time.
    setAttribute(Qt::WA_DeleteOnClose);

    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(filenames::fileUrl(firstPage));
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
