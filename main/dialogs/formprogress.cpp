// SPDX-License-Identifier: MIT
#include "main/dialogs/formprogress.h"

#include "main/dialogs/dialogframe.h"
#include "main/fileops/pathparts.h"
#include "platform/filenames/shownname.h"
#include "platform/ui/windowframe.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace sketra {

namespace {

constexpr QSize Design(420, 150);
constexpr int BarSteps = 1000;
// How often window events are let through while a file is copied.
constexpr int PumpMs = 40;

struct WorkTexts {
    fileops::Work work;
    const char16_t *caption;
    const char *themeIcon;
    QStyle::StandardPixmap fallback;
};
// clang-format off
constexpr WorkTexts Works[] = {
    // work                  caption          picture
    {fileops::Work::Copy,   u"正在复制...",   "edit-copy",   QStyle::SP_FileIcon},
    {fileops::Work::Move,   u"正在移动...",   "go-next",     QStyle::SP_ArrowRight},
    {fileops::Work::Delete, u"正在删除...",   "user-trash",  QStyle::SP_TrashIcon},
};
// clang-format on

// The last name of a folder ending in "/".
QString folderName(const QString &folder)
{
    const QString trimmed = folder.endsWith(u'/') && folder.size() > 1 ? folder.chopped(1) : folder;
    const QString name = fileops::fileNameOf(trimmed);
    return name.isEmpty() ? trimmed : name;
}

} // namespace

FormProgress::FormProgress(QWidget *owner, int showAfterMs) : QDialog(owner), m_showAfter(showAfterMs)
{
    setObjectName(QStringLiteral("FormProgress"));
    ui::makeFixedDialog(*this);
    setWindowModality(Qt::ApplicationModal);

    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("LabelFile"));
    m_file->setTextFormat(Qt::PlainText);
    m_folders = new QLabel(this);
    m_folders->setObjectName(QStringLiteral("LabelFolders"));
    m_folders->setTextFormat(Qt::PlainText);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, BarSteps);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("CommandCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &FormProgress::reject);

    auto *grid = new QGridLayout(this);
    m_picture = dialogPicture(this, Works[0].themeIcon, Works[0].fallback);
    grid->addWidget(m_picture, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_file, 0, 1);
    grid->addWidget(m_folders, 1, 1);
    grid->addWidget(m_bar, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

void FormProgress::begin(fileops::Work work, int files)
{
    for (const WorkTexts &w : Works) {
        if (w.work == work) {
            setWindowTitle(QString::fromUtf16(w.caption));
            QIcon icon = QIcon::fromTheme(QLatin1String(w.themeIcon));
            if (icon.isNull())
                icon = style()->standardIcon(w.fallback);
            m_picture->setPixmap(icon.pixmap(m_picture->size()));
        }
    }
    m_files = std::max(files, 1);
    m_index = 0;
    m_cancelled = false;
    setBar(0);
    m_running.start();
    m_sincePump.start();
}

void FormProgress::file(int index, const QString &path, const QString &folder)
{
    m_index = index;
    m_file->setText(filenames::shownText(fileops::fileNameOf(path)));
    const QString from = filenames::shownText(folderName(fileops::folderOf(path)));
    m_folders->setText(folder.isEmpty() ? QStringLiteral("从 “") + from + QStringLiteral("”")
                                        : QStringLiteral("从 “") + from + QStringLiteral("” 到 “") + filenames::shownText(folderName(folder))
                                              + QStringLiteral("”"));
    setBar(index);
    if (m_sincePump.elapsed() >= PumpMs)
        pump();
}

void FormProgress::bytes(qint64 done, qint64 total)
{
    if (total > 0)
        setBar(m_index + double(done) / double(total));
    if (m_sincePump.elapsed() >= PumpMs)
        pump();
}

bool FormProgress::cancelled()
{
    return m_cancelled;
}

void FormProgress::end()
{
    setBar(m_files);
    hide();
}

void FormProgress::reject()
{
    // The copy under way stops at its next piece and no other file begins;
    // the window stays until the operation has ended.
    m_cancelled = true;
    m_cancel->setEnabled(false);
}

void FormProgress::setBar(double filesDone)
{
    m_bar->setValue(int(filesDone * BarSteps / m_files));
}

void FormProgress::pump()
{
    if (!isVisible() && m_running.isValid() && m_running.elapsed() >= m_showAfter) {
        placeDialog(*this, Design);
        show();
    }
    m_sincePump.restart();
    // Until the window shows, the user's clicks wait: nothing else must start
    // while files are on their way.
    QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

} // namespace sketra
