// SPDX-License-Identifier: MIT
#include "dialogs.h"

#include "filepicker.h"
#include "folderpicker.h"
#include "prompter.h"
#include "translations.h"

#include <QApplication>
#include <QColorDialog>

namespace ui {

namespace {

// Runs modal pickers and turns their outcome into a plain answer, or gives the cancelled answer
// without showing a window. The interactive calls first check that widgets can exist, then run a
// dialog on the stack and read the choice only if it was accepted. The cancelling calls write one
// log line and return the same empty answer that a user's cancel gives. An environment variable
// read by the factory decides between the two.
FileAnswer pickFiles(FilePicker::Mode mode, const FileRequest &request, QWidget *parent)
{
    // FilePicker keeps a reference to the prompter, so the prompter is declared first and
    // destroyed after the dialog.
    MessageBoxPrompter questions;
    FilePicker dialog(mode, request, questions, parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.answer();
}

} // namespace

QString nameFilter(const FileFilter &filter)
{
    // One entry may pack several patterns: the single text "*.dwg;*.dxf" and the two entries
    // "*.dwg", "*.dxf" both become "*.dwg *.dxf".
    QString patterns = filter.patterns.join(QLatin1Char(' '));
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // A description that names its patterns already is shown as it is
    // ("AutoCAD R2000(*.dwg)", not "AutoCAD R2000(*.dwg) (*.dwg)").
    const QString named = QLatin1Char('(') + patterns + QLatin1Char(')');
    if (filter.description.endsWith(named))
        return filter.description;
    return filter.description + QLatin1Char(' ') + named;
}

bool StandardDialogs::canShow()
{
    // A dialog without a QApplication would end the process.
    m_lastError = qobject_cast<QApplication *>(QCoreApplication::instance()) ? dialogerror::None
                                                                             : dialogerror::CannotCreate;
    if (m_lastError != dialogerror::None)
        return false;
    // Also when the library or a tool shows the dialog without the program.
    installQtTranslations();
    return true;
}

FileAnswer StandardDialogs::openFiles(const FileRequest &request, QWidget *parent)
{
    if (!canShow())
        return {};
    return pickFiles(FilePicker::Mode::Open, request, parent);
}

FileAnswer StandardDialogs::saveFile(const FileRequest &request, QWidget *parent)
{
    if (!canShow())
        return {};
    return pickFiles(FilePicker::Mode::Save, request, parent);
}

QString StandardDialogs::chooseFolder(const QString &title, const QString &folder, QWidget *parent)
{
    if (!canShow())
        return {};
    FolderPicker dialog(title, folder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.folder();
}

std::optional<QColor> StandardDialogs::chooseColor(const QColor &initial, QWidget *parent)
{
    if (!canShow())
        return std::nullopt;
    // getColor returns an invalid colour when the user cancels, which becomes the empty answer
    // here.
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

void CancellingDialogs::log(const QString &title) const
{
    // With an empty text the logged line ends at the bar: the title "Open" gives "Open|".
    LoggingPrompter(m_logFile).ask({Icon::None, title, {}, Buttons::Ok, 0}, nullptr);
}

FileAnswer CancellingDialogs::openFiles(const FileRequest &request, QWidget *)
{
    log(request.title);
    return {};
}

FileAnswer CancellingDialogs::saveFile(const FileRequest &request, QWidget *)
{
    log(request.title);
    return {};
}

QString CancellingDialogs::chooseFolder(const QString &title, const QString &, QWidget *)
{
    log(title);
    return {};
}

std::optional<QColor> CancellingDialogs::chooseColor(const QColor &, QWidget *)
{
    // No title reaches this call, so the line is just "|".
    log(QString());
    return std::nullopt;
}

std::unique_ptr<Dialogs> makeDialogs()
{
    const QString log = qEnvironmentVariable(PromptLogVariable);
    if (!log.isEmpty())
        return std::make_unique<CancellingDialogs>(log);
    return std::make_unique<StandardDialogs>();
}

} // namespace ui
