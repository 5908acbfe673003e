// SPDX-License-Identifier: MIT
#pragma once

#include "icommondialog.h"
#include "isystem.h"

#include "platform/settings/settings.h"

#include <memory>

namespace ui {
class Dialogs;
class ItemProperties;
class Prompter;
struct FileRequest;
} // namespace ui

class QWidget;

namespace brantel {

// What CommonDialog shows its dialogs through; tests give doubles.
struct CommonDialogSeams {
    std::shared_ptr<ui::Dialogs> dialogs;
    std::shared_ptr<ui::Prompter> prompter;          // the question before a file is replaced
    std::shared_ptr<ui::ItemProperties> properties;  // the file manager's properties window
    settings::Store store;                           // the remembered folders

    // The standard dialogs (cancelled and logged when SKETRA_PROMPT_LOG
    // names a file), message boxes, the file manager on the session bus and
    // the user's settings.
    static CommonDialogSeams defaults();
};

// The standard dialogs for the library's callers. The open, save and folder
// dialogs start where the user last chose, per user, under "Torvane软件" /
// "BrantelLib" in the settings store.
class CommonDialog final : public com::Dispatch<_CommonDialog> {
public:
    static constexpr com::Guid clsid = com::guid("{11920747-ac24-4845-b5fb-1b4e07b2b51c}");

    CommonDialog();
    explicit CommonDialog(CommonDialogSeams seams);
    ~CommonDialog() override;

    QString LastError() override;
    ComPtr<ICollection> OpenFile(qint32 hWnd, const QString &FileType, const QString &InitialDir, const QString &Title,
                                 bool AllowMultiSelect) override;
    void FileProperties(const QString &FileName) override;
    QString SaveFile(qint32 hWnd, QString &FileType, QString &InitialDir, QString &Title, qint32 &Style,
                     QString &DefaultFileName) override;
    OleColor ChooseColor(qint32 hWnd, OleColor DefaultColor) override;
    QString BrowseForFolder(qint32 hWnd, QString &Title) override;

private:
    QString remembered(const char *key, const QString &fallback) const;
    void remember(const char *key, const QString &folder);
    // What the open and save dialogs share: title, start folder, filters.
    ui::FileRequest fileRequest(const char *folderKey, const QString &fileType, const QString &initialDir,
                                const QString &title) const;
    // The user's desktop folder, from a System made on first use.
    QString desktopFolder();
    // Whether to replace an existing `name` that the dialog never asked about.
    bool confirmReplace(const QString &name, const QString &title, QWidget *owner);

    CommonDialogSeams m_seams;
    ComPtr<_System> m_system;
};

} // namespace brantel
