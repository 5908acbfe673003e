// SPDX-License-Identifier: MIT
#pragma once
// The folder dialog: a folder tree over the names' own bytes with OK and
// Cancel. Qt's file dialog lists no folder whose name is not UTF-8 (a GBK
// folder copied from a Windows share), so it cannot offer such a folder,
// nor hand back its name; this one shows every folder as the user reads it
// and answers the picked folder as its path text with the bytes kept
// (platform/filenames).

#include <QDialog>
#include <QString>

class QDialogButtonBox;

namespace controls {
class FolderView;
} // namespace controls

namespace ui {

class FolderPicker final : public QDialog {
    Q_OBJECT
public:
    // `start`: the folder selected at first, or the nearest folder above it
    // that exists; the home folder when none does.
    FolderPicker(const QString &title, const QString &start, QWidget *parent = nullptr);

    // The selected folder without a trailing "/" ("/" itself stays); empty
    // before one is selected.
    QString folder() const;

    controls::FolderView *folderView() const { return m_view; }
    QDialogButtonBox *buttons() const { return m_buttons; }

private:
    controls::FolderView *m_view = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

// The folder the dialog starts in for `folder` (see FolderPicker).
QString existingFolder(const QString &folder);

} // namespace ui
