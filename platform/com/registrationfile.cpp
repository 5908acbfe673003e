// SPDX-License-Identifier: MIT
#include "registrationfile.h"

#include "buildid.h"
#include "server.h"

#include "platform/filenames/fileinfo.h"
#include "platform/filenames/ownfiles.h"
#include "platform/registry/hiveformat.h"
#include "platform/registry/keypath.h"
#include "platform/registry/registry.h"

#include <QFile>

namespace com::server {

namespace {

// What stands for the library's own path, folder and stamp in the file.
constexpr char16_t LibraryMark[] = u"@LIBRARY@";
constexpr char16_t FolderMark[] = u"@FOLDER@";
constexpr char16_t StampMark[] = u"@STAMP@";
constexpr char BuildIdLine[] = "; build id ";
// A registration file above 1 MiB counts as unreadable, and the library is then reported as not
// usable from its file.
constexpr qint64 maxFileBytes = 1 << 20;

QString rootName() { return reg::rootName(reg::Root::ClassesRoot); }

// The changes as a tree of keys below the classes root.
reg::Key treeOf(const reg::Changes &changes)
{
    // The hive writer gets a nameless top key whose one child is the classes root;
    // addRegistrationFromFile looks for that same child after parsing.
    reg::Key top;
    reg::Key &root = top.ensureChild(rootName());
    for (const reg::Changes::Change &c : changes.changes()) {
        const auto parts = reg::splitKeyPath(c.path, nullptr);
        if (!parts)
            continue;
        // The key is made for every kind of change, so one that only creates a key, such as a
        // control's "Control" key, still appears in the file without values.
        reg::Key &key = root.ensure(*parts);
        if (c.kind == reg::Changes::Change::Kind::SetValue)
            key.setValue(c.name, c.value);
    }
    return top;
}

// Every key below `key` (at `path`) as changes, parents first, with the
// marks in its texts filled in.
void addKeys(reg::Changes &changes, const reg::Key &key, const QString &path, const QString &library,
             const QString &folder, const QString &stamp)
{
    for (const auto &child : key.children()) {
        // Directly below the root the path is empty and no backslash may lead, giving "CLSID"
        // first and then "CLSID\{…}".
        const QString childPath = path.isEmpty() ? child->name() : path + u'\\' + child->name();
        changes.createKey(reg::Root::ClassesRoot, childPath);
        for (const reg::Key::NamedValue &v : child->values()) {
            if (v.value.type == reg::Type::Sz) {
                QString text = v.value.text();
                // Marks are replaced anywhere in a text, not just when they are all of it: the
                // toolbox picture "@LIBRARY@, 101" becomes the library's path followed by ", 101".
                text.replace(QString::fromUtf16(LibraryMark), library)
                    .replace(QString::fromUtf16(FolderMark), folder)
                    .replace(QString::fromUtf16(StampMark), stamp);
                changes.setString(reg::Root::ClassesRoot, childPath, v.name, text);
            } else {
                changes.setValue(reg::Root::ClassesRoot, childPath, v.name, v.value);
            }
        }
        addKeys(changes, *child, childPath, library, folder, stamp);
    }
}

std::optional<QByteArray> readSmallFile(const QString &path)
{
    QFile file;
    if (!filenames::openForReading(path, file) || file.size() > maxFileBytes)
        return std::nullopt;
    return file.readAll();
}

} // namespace

// Runs the same registration() that registerServer applies, but with marks in place of the path,
// folder and stamp, so the file holds the same keys as registering by loading.
QByteArray registrationFile(const TypeLibInfo &lib, const QByteArray &buildId)
{
    const reg::Changes changes = registration(lib, QString::fromUtf16(LibraryMark), QString::fromUtf16(FolderMark),
                                              QString::fromUtf16(StampMark));
    QByteArray text = reg::writeHive(treeOf(changes));
    // The build id goes right below the header line.
    const qsizetype afterHeader = text.indexOf('\n') + 1;
    // The line must stand alone between newlines, since addRegistrationFromFile searches for it
    // with both.
    text.insert(afterHeader, BuildIdLine + buildId + '\n');
    return text;
}

bool addRegistrationFromFile(reg::Changes &changes, const QString &path)
{
    // The marks are filled with the resolved path, which isRegistered also compares against, while
    // the file itself is sought beside the path as given. Through a symbolic link these can be two
    // different folders.
    const QString library = filenames::realPath(path);
    const auto text = library.isEmpty() ? std::nullopt : readSmallFile(path + QLatin1String(RegistrationFileSuffix));
    const auto id = text ? buildIdOf(library) : std::nullopt;
    // The newlines on both sides make this a whole-line match, so an id that is only the beginning
    // of the one written does not pass. A library without a build id stops here too.
    if (!id || !text->contains('\n' + QByteArray(BuildIdLine) + *id + '\n'))
        return false;
    QString problem;
    const std::unique_ptr<reg::Key> top = reg::parseHive(*text, path, &problem);
    const reg::Key *root = top ? top->child(rootName()) : nullptr;
    if (!root)
        return false;
    // The set may already hold other libraries' changes, so success means that it grew, not that
    // it is non-empty. Every earlier return comes before the first addition, which leaves the set
    // untouched on failure.
    const int before = changes.size();
    addKeys(changes, *root, {}, library, filenames::folderOf(library), fileStamp(library));
    return changes.size() > before;
}

FileRegistration registerFromFile(const QString &path)
{
    reg::Changes changes;
    // The registry is not opened until the file has proved usable, so NotUsable means nothing was
    // written.
    if (!addRegistrationFromFile(changes, path))
        return FileRegistration::NotUsable;
    return reg::Registry().apply(changes) == 0 ? FileRegistration::Registered : FileRegistration::Failed;
}

} // namespace com::server
