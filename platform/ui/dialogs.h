// SPDX-License-Identifier: MIT
#pragma once
// The modal standard dialogs (open, save, folder, colour) behind one seam,
// so that windows ask for a file or folder without building a QFileDialog
// and tests answer with a script.
//
// Qt's file dialogs list no entry whose name is not UTF-8 (its directory
// listing skips them), so such files could not be opened or saved through
// them: files are chosen in a dialog of our own (filepicker.h) and folders
// from a tree over the names' bytes (folderpicker.h), which offer and answer
// every name.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace ui {

// One entry of a file type list: "图形文件(*.dwg)" with the patterns "*.dwg".
struct FileFilter {
    QString description;
    QStringList patterns;
    // Only the files the user may run (and the folders to reach them): a
    // program is known by its execute permission, not by a name.
    bool programs = false;
};

struct FileRequest {
    QString title = {};            // empty: the dialog's own
    QString folder = {};           // start folder; empty: the dialog's choice
    QList<FileFilter> filters = {}; // empty: every file
    int filter = 0;                // filter selected at start
    QString fileName = {};         // proposed name (save)
    bool multiple = false;         // open: several files may be chosen
    bool confirmOverwrite = true;  // save: ask before an existing file is replaced
    bool mustExist = false;        // save: only an existing file may be chosen
};

// A link chosen in the file dialogs is answered by its own name, never by
// the name it points to: the kernel follows it when the file is opened.

struct FileAnswer {
    QStringList files;             // absolute names; empty when cancelled
    int filter = 0;                // the filter in force when the user chose
};

// Why the last dialog gave no answer, in the platform's common-dialog error
// codes. A dialog that was shown reports none, whether answered or cancelled;
// Qt's dialogs report nothing finer than a dialog that cannot be shown at all.
namespace dialogerror {
inline constexpr int None = 0;
inline constexpr int CannotCreate = -1;     // no application that shows windows
} // namespace dialogerror

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The code of the last dialog asked for (dialogerror).
    virtual int lastError() const = 0;
    virtual FileAnswer openFiles(const FileRequest &request, QWidget *parent = nullptr) = 0;
    virtual FileAnswer saveFile(const FileRequest &request, QWidget *parent = nullptr) = 0;
    // Empty when cancelled.
    virtual QString chooseFolder(const QString &title, const QString &folder, QWidget *parent = nullptr) = 0;
    // Empty when cancelled.
    virtual std::optional<QColor> chooseColor(const QColor &initial, QWidget *parent = nullptr) = 0;
};

// The file and folder dialogs over the names' bytes; QColorDialog.
class StandardDialogs final : public Dialogs {
public:
    int lastError() const override { return m_lastError; }
    FileAnswer openFiles(const FileRequest &request, QWidget *parent = nullptr) override;
    FileAnswer saveFile(const FileRequest &request, QWidget *parent = nullptr) override;
    QString chooseFolder(const QString &title, const QString &folder, QWidget *parent = nullptr) override;
    std::optional<QColor> chooseColor(const QColor &initial, QWidget *parent = nullptr) override;

private:
    // False, with the code set, when no dialog can be shown.
    bool canShow();
    int m_lastError = dialogerror::None;
};

// For a program driven without a user: every dialog is cancelled at once
// and leaves the line "title|" in the prompt log (see prompter.h).
class CancellingDialogs final : public Dialogs {
public:
    explicit CancellingDialogs(QString logFile) : m_logFile(std::move(logFile)) {}
    int lastError() const override { return dialogerror::None; }
    FileAnswer openFiles(const FileRequest &request, QWidget *parent = nullptr) override;
    FileAnswer saveFile(const FileRequest &request, QWidget *parent = nullptr) override;
    QString chooseFolder(const QString &title, const QString &folder, QWidget *parent = nullptr) override;
    std::optional<QColor> chooseColor(const QColor &initial, QWidget *parent = nullptr) override;

private:
    void log(const QString &title) const;
    QString m_logFile;
};

// "图形文件(*.dwg)" + "*.dwg;*.dxf" → the line of the dialogs' type list,
// "图形文件 (*.dwg *.dxf)".
QString nameFilter(const FileFilter &filter);

// The program's dialogs: CancellingDialogs when SKETRA_PROMPT_LOG names a
// file, else StandardDialogs.
std::unique_ptr<Dialogs> makeDialogs();

} // namespace ui
