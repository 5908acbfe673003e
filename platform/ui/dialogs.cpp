#include "dialogs.h"

#include "prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>

namespace ui {

namespace {

QStringList nameFilters(const QList<FileFilter> &filters)
{
    QStringList out;
    for (const FileFilter &f : filters)
        out << nameFilter(f);
    return out;
}

FileAnswer runFileDialog(QFileDialog &dialog, const FileRequest &request)
{
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    const QStringList filters = nameFilters(request.filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (request.filter >= 0 && request.filter < filters.size())
            dialog.selectNameFilter(filters[request.filter]);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    dialog.setOption(QFileDialog::DontResolveSymlinks, !request.followLinks);
    FileAnswer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.files = dialog.selectedFiles();
    answer.filter = std::max<int>(0, filters.indexOf(dialog.selectedNameFilter()));
    return answer;
}

} // namespace

QString nameFilter(const FileFilter &filter)
{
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
    // A QFileDialog without a QApplication would end the process.
    m_lastError = qobject_cast<QApplication *>(QCoreApplication::instance()) ? dialogerror::None
                                                                             : dialogerror::CannotCreate;
    return m_lastError == dialogerror::None;
}

FileAnswer StandardDialogs::openFiles(const FileRequest &request, QWidget *parent)
{
    if (!canShow())
        return {};
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return runFileDialog(dialog, request);
}

FileAnswer StandardDialogs::saveFile(const FileRequest &request, QWidget *parent)
{
    if (!canShow())
        return {};
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    return runFileDialog(dialog, request);
}

QString StandardDialogs::chooseFolder(const QString &title, const QString &folder, QWidget *parent)
{
    if (!canShow())
        return {};
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

std::optional<QColor> StandardDialogs::chooseColor(const QColor &initial, QWidget *parent)
{
    if (!canShow())
        return std::nullopt;
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

void CancellingDialogs::log(const QString &title) const
{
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
