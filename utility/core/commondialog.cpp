// SPDX-License-Identifier: MIT
// CommonDialog: the type information and the dialogs.

#include "commondialog.h"

#include "dialogerrortext.h"
#include "filefilter.h"
#include "pathtext.h"
#include "errors.h"
#include "system.h"

#include "platform/codepage/codepage.h"
#include "platform/com/binding.h"
#include "platform/com/server.h"
#include "platform/filenames/fileinfo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/itemproperties.h"
#include "platform/ui/prompter.h"
#include "platform/ui/replaceprompt.h"

#include <QApplication>
#include <QWidget>

namespace brantel {

namespace {

// Where the remembered folders live.
const QString kApp = QStringLiteral("Torvane软件");
const QString kSection = QStringLiteral("BrantelLib");
constexpr char kOpenFolder[] = "ShowOpen.InitialDir";
constexpr char kSaveFolder[] = "ShowSave.InitialDir";
constexpr char kBrowseFolder[] = "BrowseForFolder.DefaultPath";

constexpr qint32 kDefaultSaveStyle = 1048582; // NoDereferenceLinks, HideReadOnly, OverWritePrompt
// The longest default name the save dialog's buffer was made for, in ANSI bytes.
constexpr int kDefaultNameBytes = 254;

bool has(qint32 flags, OFNFlags flag) { return (flags & qint32(flag)) != 0; }

// The window an owner handle names in this process, when there is one.
QWidget *ownerOf(qint32 hWnd)
{
    if (hWnd == 0 || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QWidget::find(WId(quint32(hWnd)));
}

OleColor oleColor(const QColor &c)
{
    return {quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16};
}

} // namespace

const com::InterfaceInfo &_CommonDialog::typeInfo()
{
    using com::get;
    using com::method;
    using com::opt;
    // clang-format off
    static const com::InterfaceInfo info{"_CommonDialog", _CommonDialog::iid, {
        //                                    slot dispatch id  name              parameters
        get<&_CommonDialog::LastError>        (7,  0x68030000, "LastError"),
        method<&_CommonDialog::OpenFile>      (8,  0x60030001, "OpenFile",       {"hWnd", opt("FileType", filefilter::allFiles()), opt("InitialDir", ""), opt("Title", ""), opt("AllowMultiSelect", false)}),
        method<&_CommonDialog::FileProperties>(9,  0x60030002, "FileProperties", {"FileName"}),
        method<&_CommonDialog::SaveFile>      (10, 0x60030003, "SaveFile",       {"hWnd", opt("FileType", filefilter::allFiles()), opt("InitialDir", ""), opt("Title", ""), opt("Style", kDefaultSaveStyle), opt("DefaultFileName", "")}),
        method<&_CommonDialog::ChooseColor>   (11, 0x60030004, "ChooseColor",    {"hWnd", opt("DefaultColor", OleColor{0})}),
        method<&_CommonDialog::BrowseForFolder>(12, 0x60030005, "BrowseForFolder", {"hWnd", opt("Title", "请选择一个目录位置")}),
    }, {}};
    // clang-format on
    return info;
}

CommonDialogSeams CommonDialogSeams::defaults()
{
    return {ui::makeDialogs(), ui::makePrompter(), std::make_shared<ui::FileManagerProperties>(), settings::Store()};
}

CommonDialog::CommonDialog() : CommonDialog(CommonDialogSeams::defaults()) {}

CommonDialog::CommonDialog(CommonDialogSeams seams) : m_seams(std::move(seams)) {}

CommonDialog::~CommonDialog() = default;

QString CommonDialog::remembered(const char *key, const QString &fallback) const
{
    return m_seams.store.get(kApp, kSection, QString::fromLatin1(key), fallback);
}

void CommonDialog::remember(const char *key, const QString &folder)
{
    m_seams.store.save(kApp, kSection, QString::fromLatin1(key), folder);
}

ui::FileRequest CommonDialog::fileRequest(const char *folderKey, const QString &fileType, const QString &initialDir,
                                          const QString &title) const
{
    ui::FileRequest request;
    request.title = title;
    // A given start folder, else the remembered one, else the library's.
    request.folder = initialDir.isEmpty() ? remembered(folderKey, pathtext::rightPath(com::server::moduleFolder()))
                                          : initialDir;
    request.filters = filefilter::toDialog(fileType);
    // A chosen link is answered as itself, as the flags (NoDereferenceLinks,
    // always passed) ask: the dialogs never answer what a link points to.
    return request;
}

QString CommonDialog::desktopFolder()
{
    if (!m_system)
        m_system = ComPtr<_System>(new System());
    return m_system->DesktopDir();
}

QString CommonDialog::LastError()
{
    return dialogErrorText(m_seams.dialogs->lastError());
}

ComPtr<ICollection> CommonDialog::OpenFile(qint32 hWnd, const QString &FileType, const QString &InitialDir,
                                           const QString &Title, bool AllowMultiSelect)
{
    ui::FileRequest request = fileRequest(kOpenFolder, FileType, InitialDir, Title);
    request.multiple = AllowMultiSelect;
    const ui::FileAnswer answer = m_seams.dialogs->openFiles(request, ownerOf(hWnd));

    ComPtr<ICollection> chosen = com::newCollection();
    for (const QString &file : answer.files)
        if (!file.trimmed().isEmpty())
            chosen->Add(file);
    if (chosen->Count() > 0)
        remember(kOpenFolder, pathtext::folder(chosen->Item(1).toText()));
    return chosen;
}

void CommonDialog::FileProperties(const QString &FileName)
{
    // Nothing is shown when no file manager answers, as the platform's call
    // was made without a user interface of its own.
    m_seams.properties->show(FileName);
}

bool CommonDialog::confirmReplace(const QString &name, const QString &title, QWidget *owner)
{
    const ui::Prompt prompt = ui::replacePrompt(title.isEmpty() ? QStringLiteral("另存为") : title, name);
    return m_seams.prompter->ask(prompt, owner) == ui::Answer::Yes;
}

QString CommonDialog::SaveFile(qint32 hWnd, QString &FileType, QString &InitialDir, QString &Title, qint32 &Style,
                               QString &DefaultFileName)
{
    // The buffer was filled with blanks up to its size: a longer default
    // name is an invalid count of blanks.
    if (codepage::ansiLength(DefaultFileName) > kDefaultNameBytes)
        throw runtimeError(RuntimeError::InvalidCall);
    const qint32 flags = Style | qint32(OFNFlags::OFN_NoDereferenceLinks);
    ui::FileRequest request = fileRequest(kSaveFolder, FileType, InitialDir, Title);
    request.fileName = DefaultFileName;
    request.confirmOverwrite = has(flags, OFNFlags::OFN_OverWritePrompt);
    request.mustExist = has(flags, OFNFlags::OFN_FileMustExist);
    QWidget *owner = ownerOf(hWnd);
    for (;;) {
        const ui::FileAnswer answer = m_seams.dialogs->saveFile(request, owner);
        if (answer.files.isEmpty())
            return {};
        const QString typed = answer.files.first();
        const QString name = filefilter::withExtension(typed, filefilter::pattern(FileType, answer.filter));
        // The dialog asked only about the name as typed; one that gains its
        // extension now and would replace a file is asked about here, and a
        // No goes back to the dialog, as the dialog's own question does.
        if (request.confirmOverwrite && name != typed && filenames::isNameTaken(name) && !confirmReplace(name, Title, owner)) {
            request.folder = pathtext::folder(name);
            request.fileName = pathtext::title(name);
            request.filter = answer.filter;
            continue;
        }
        remember(kSaveFolder, pathtext::folder(name));
        return name;
    }
}

OleColor CommonDialog::ChooseColor(qint32 hWnd, OleColor DefaultColor)
{
    // The dialog starts at black, whatever the default; only a confirmed
    // choice (black included) replaces the default.
    const std::optional<QColor> chosen = m_seams.dialogs->chooseColor(QColor(Qt::black), ownerOf(hWnd));
    return chosen ? oleColor(*chosen) : DefaultColor;
}

QString CommonDialog::BrowseForFolder(qint32 hWnd, QString &Title)
{
    const QString start = remembered(kBrowseFolder, desktopFolder());
    const QString chosen = m_seams.dialogs->chooseFolder(Title, start, ownerOf(hWnd));
    if (!chosen.isEmpty())
        remember(kBrowseFolder, chosen);
    return chosen;
}

} // namespace brantel
