#include "dialogs.h"

#include "prompter.h"

#include "platform/filenames/filenames.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <sys/stat.h>

namespace ui {

namespace {

bool existsLossless(const QString &name)
{
    const std::optional<QByteArray> bytes = filenames::toBytes(name);
    struct stat st{};
    return bytes && !bytes->isEmpty() && ::stat(bytes->constData(), &st) == 0;
}

// Qt's file dialog tests what the user chose under the text it shows, in
// which undecodable bytes of a name have become U+FFFD: such a file "does
// not exist" to it, so it could never be opened and would be replaced
// without a question. This dialog tests the real entries instead.
class LosslessFileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    bool confirmOverwrite = true;

protected:
    void accept() override
    {
        QStringList real;
        bool onlyRecovered = true; // every choice exists only under its real name
        for (const QString &shown : selectedFiles()) {
            const QString name = filenames::fromQtName(shown);
            onlyRecovered = onlyRecovered && name != shown && existsLossless(name);
            real << name;
        }
        if (real.isEmpty() || !onlyRecovered)
            return QFileDialog::accept(); // Qt's own tests see what there is
        if (acceptMode() == AcceptSave && confirmOverwrite) {
            const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?");
            const QString shown = QFileInfo(selectedFiles().first()).fileName();
            const auto answer = QMessageBox::warning(this, windowTitle(), question.arg(shown),
                                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
        }
        QDialog::accept();
    }
};

QStringList nameFilters(const QList<FileFilter> &filters)
{
    QStringList out;
    for (const FileFilter &f : filters)
        out << nameFilter(f);
    return out;
}

FileAnswer runFileDialog(LosslessFileDialog &dialog, const FileRequest &request)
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
    // Qt shows undecodable bytes of a name as U+FFFD; the real entry takes
    // its place again.
    for (const QString &file : dialog.selectedFiles())
        answer.files << filenames::fromQtName(file);
    answer.filter = std::max<int>(0, filters.indexOf(dialog.selectedNameFilter()));
    return answer;
}

} // namespace

QString nameFilter(const FileFilter &filter)
{
    QString patterns = filter.patterns.join(QLatin1Char(' '));
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return filter.description + QStringLiteral(" (") + patterns + QLatin1Char(')');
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
    LosslessFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return runFileDialog(dialog, request);
}

FileAnswer StandardDialogs::saveFile(const FileRequest &request, QWidget *parent)
{
    if (!canShow())
        return {};
    LosslessFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.confirmOverwrite = request.confirmOverwrite;
    return runFileDialog(dialog, request);
}

QString StandardDialogs::chooseFolder(const QString &title, const QString &folder, QWidget *parent)
{
    if (!canShow())
        return {};
    const QString chosen = QFileDialog::getExistingDirectory(parent, title, folder);
    return chosen.isEmpty() ? chosen : filenames::fromQtName(chosen);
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
