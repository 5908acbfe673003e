// SPDX-License-Identifier: MIT
#include "dialogs.h"

#include "folderpicker.h"
#include "prompter.h"
#include "translations.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace ui {

namespace {

QStringList nameFilters(const QList<FileFilter> &filters)
{
    QStringList out;
    for (const FileFilter &f : filters)
        out << nameFilter(f);
    return out;
}

// What the dialog lists under a filter of programs: the folders and the
// files the user may run. Off, it lists what the dialog itself does.
class ProgramsOnly final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setOn(bool on)
    {
        if (on == m_on)
            return;
        m_on = on;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!m_on || !files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || (info.isFile() && info.isExecutable());
    }

private:
    bool m_on = false;
};

bool anyPrograms(const QList<FileFilter> &filters)
{
    return std::any_of(filters.cbegin(), filters.cend(), [](const FileFilter &f) { return f.programs; });
}

FileAnswer runFileDialog(QFileDialog &dialog, const FileRequest &request)
{
    const QStringList filters = nameFilters(request.filters);
    // Whether the filter of that name is one of programs.
    const auto programs = [&request, filters](const QString &chosen) {
        const qsizetype i = filters.indexOf(chosen);
        return i >= 0 && i < request.filters.size() && request.filters[i].programs;
    };
    ProgramsOnly *proxy = nullptr;
    if (anyPrograms(request.filters)) {
        // Set before the folder, so that the views list through it from the start.
        proxy = new ProgramsOnly(&dialog);
        dialog.setProxyModel(proxy);
        QObject::connect(&dialog, &QFileDialog::filterSelected, proxy,
                         [proxy, programs](const QString &chosen) { proxy->setOn(programs(chosen)); });
    }
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (request.filter >= 0 && request.filter < filters.size())
            dialog.selectNameFilter(filters[request.filter]);
    }
    if (proxy)
        proxy->setOn(programs(dialog.selectedNameFilter()));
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
    FolderPicker dialog(title, folder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.folder();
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
