// SPDX-License-Identifier: MIT
// File: taking names apart, building them, existence, and making and removing
// folders. There are no drives: "/" is the root.

#include "file.h"

#include "kernelname.h"
#include "pathtext.h"
#include "errors.h"
#include "tempfolder.h"

#include "platform/filenames/filenames.h"

#include <QMimeDatabase>
#include <QUuid>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace brantel {

namespace {

// The process's current folder with its trailing "/", its bytes kept as a
// name text: Qt's own current path would lose a folder name that is not
// UTF-8, and every name built on it would then name another file.
QString currentFolder()
{
    char *cwd = ::getcwd(nullptr, 0);
    if (!cwd)
        return {};
    const QString text = filenames::toText(cwd);
    std::free(cwd);
    return pathtext::rightPath(text);
}

// The folder that holds `folder` ("/a/b/" → "/a/"); the root stays the root,
// so a name built on an absolute folder never turns relative.
QString folderAbove(const QString &folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    const qsizetype slash = f.lastIndexOf(u'/');
    return slash < 0 ? QString() : f.left(slash + 1);
}

bool isFolderBytes(const QByteArray &bytes)
{
    struct stat st{};
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

File::File() = default;
File::~File() = default;

QString File::BaseName(const QString &FileName) { return pathtext::baseName(FileName); }
QString File::ExtendName(const QString &FileName) { return pathtext::extension(FileName); }
QString File::Title(const QString &FileName) { return pathtext::title(FileName); }
QString File::Path(const QString &FileName) { return pathtext::folder(FileName); }
QString File::RightPath(const QString &PathName) { return pathtext::rightPath(PathName); }
bool File::TitleValidate(const QString &FileName) { return pathtext::titleValidate(FileName); }

bool File::Exist(const QString &FileName)
{
    return existingEntry(FileName).has_value();
}

bool File::IsFolder(const QString &FileName)
{
    const std::optional<Entry> e = existingEntry(FileName);
    return e && S_ISDIR(e->status.st_mode);
}

bool File::IsFile(const QString &FileName)
{
    // What Exist finds must not be a folder: "a\" of a folder a is no file.
    const std::optional<Entry> e = existingEntry(FileName);
    return e && !S_ISDIR(e->status.st_mode);
}

bool File::MakeDir(const QString &PathName)
{
    // The folders along the path are the kernel's: a "\" inside a name is
    // part of that name, so "m4\m5" is one folder, never "m4\" and below it.
    QString path = PathName;
    while (path.size() > 1 && pathtext::isSeparator(path.back()))
        path.chop(1);
    const std::optional<QByteArray> bytes = kernelName(path);
    if (!bytes)
        return false;
    for (qsizetype i = 1; i <= bytes->size(); ++i) {
        if (i < bytes->size() && bytes->at(i) != '/')
            continue;
        const QByteArray prefix = bytes->left(i);
        // A failure here shows in the final test; an earlier step may have
        // raced another process that made the folder first.
        if (!isFolderBytes(prefix))
            ::mkdir(prefix.constData(), 0777);
    }
    return isFolderBytes(*bytes);
}

bool File::RemoveDir(const QString &PathName)
{
    const std::optional<Entry> e = existingEntry(PathName);
    return e && S_ISDIR(e->status.st_mode) && ::rmdir(e->bytes.constData()) == 0;
}

QString File::TempFileName()
{
    return temporaryFolder() + QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString File::TypeName(const QString &FileName)
{
    static const QMimeDatabase db;
    QMimeType type = IsFolder(FileName) ? db.mimeTypeForName(QStringLiteral("inode/directory"))
                                        : db.mimeTypeForFile(FileName, QMimeDatabase::MatchExtension);
    // The catch-all binary type says nothing about the file: fall back to the
    // extension, as for a type the desktop does not know.
    QString text = type.isDefault() ? QString() : type.comment();
    if (!text.isEmpty())
        return text;
    const QString ext = ExtendName(FileName);
    return ext.isEmpty() ? QStringLiteral("文件") : ext.toUpper() + QStringLiteral(" 文件");
}

QString File::RelativityName(const QString &FileName, const QString &BasePart)
{
    return FileName.mid(pathtext::rightPath(BasePart).size());
}

QString File::FullName(const QString &FileName, const QString &FilePath)
{
    // "/" is the only separator the kernel knows: a "\" inside a name is a
    // character of that name, as for every other member, so "a\b.dwg" and
    // "..\x.dwg" are names in the base folder. Only a "\" that ends the base
    // is the caller's way of writing a folder.
    const QString &name = FileName;
    if (name.startsWith(u'/'))
        return name;
    QString base = pathtext::rightPath(FilePath);
    if (base.endsWith(u'\\'))
        base.back() = u'/';
    if (base.isEmpty())
        return currentFolder() + name;
    // Only leading "../" climb; "." and ".." further in are left as written.
    qsizetype at = 0;
    while (name.mid(at, 3) == QStringLiteral("../")) {
        at += 3;
        base = folderAbove(base);
    }
    return base + name.mid(at);
}

QString File::ShortName(const QString &FileName)
{
    // Linux names have no short form.
    return FileName;
}

void File::NewNames(const QString &SourceFolderName, const QString &TargetFolderName,
                    ComPtr<ICollection> &SourceFileNameCollection, ComPtr<ICollection> &SourceFolderNameCollection,
                    ComPtr<ICollection> &TargetFileNameCollection, ComPtr<ICollection> &TargetFolderNameCollection)
{
    if (!SourceFileNameCollection || !SourceFolderNameCollection || !TargetFileNameCollection
        || !TargetFolderNameCollection)
        objectNotSet();
    const QString source = pathtext::rightPath(SourceFolderName);
    const QString target = pathtext::rightPath(TargetFolderName);
    auto targetOf = [&](const QString &sourceName) { return target + sourceName.mid(source.size()); };

    FindFiles(SourceFolderName, SourceFileNameCollection, FindFileConstants::OnlyCurrentDir, QStringLiteral("*.*"),
              false);
    // Both file lists stay in step entry for entry, whatever they held before.
    for (qint32 i = TargetFileNameCollection->Count() + 1; i <= SourceFileNameCollection->Count(); ++i)
        TargetFileNameCollection->Add(targetOf(SourceFileNameCollection->Item(i).toText()));

    ComPtr<ICollection> dirs = com::newCollection();
    FindDirs(SourceFolderName, dirs);
    for (const QString &dir : com::texts(dirs.get())) {
        SourceFolderNameCollection->Add(dir);
        TargetFolderNameCollection->Add(targetOf(dir));
        NewNames(dir, targetOf(dir), SourceFileNameCollection, SourceFolderNameCollection, TargetFileNameCollection,
                 TargetFolderNameCollection);
    }
}

} // namespace brantel
