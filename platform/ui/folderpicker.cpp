// SPDX-License-Identifier: MIT
#include "folderpicker.h"

#include "platform/controls/folderview.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/homefolder.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

// Lets the user pick one folder from a tree, starting at the nearest existing ancestor of the
// folder asked for, or at home if there is none. The start folder is selected after the signals
// are connected, and OK is enabled only while a folder is selected. The caller reads the selection
// after the dialog was accepted.
QString existingFolder(const QString &folder)
{
    QString f = controls::normalFolder(folder);
    // A relative text names no folder of the tree.
    if (!f.startsWith(u'/'))
        f.clear();
    while (!f.isEmpty() && !filenames::isFolder(f)) {
        const qsizetype slash = f.lastIndexOf(u'/');
        // "/home/u/gone" is cut to "/home/u" and "/gone" to "/". A root that is no folder becomes
        // empty, which ends the loop.
        f = f == u"/" ? QString() : slash > 0 ? f.left(slash) : QStringLiteral("/");
    }
    return f.isEmpty() ? filenames::homeFolder() : f;
}

FolderPicker::FolderPicker(const QString &title, const QString &start, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FolderPicker"));
    setWindowTitle(title);
    m_view = new controls::FolderView(controls::FolderView::Form::Plain, this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK answers a folder: none is there until one is selected.
    QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    connect(m_view, &controls::FolderView::folderPicked, this,
            [ok](const controls::FolderItem &item) { ok->setEnabled(!item.isNull()); });
    resize(420, 460);
    m_view->selectPath(existingFolder(start));
    // Reads the selection itself, so the button is right even if selecting the start folder
    // emitted no signal.
    ok->setEnabled(!folder().isEmpty());
}

QString FolderPicker::folder() const
{
    return m_view->selectedFolder().path();
}

} // namespace ui
