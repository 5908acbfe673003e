// SPDX-License-Identifier: MIT
#include "registry.h"

#include "atomicfile.h"
#include "hivefile.h"
#include "hiveformat.h"
#include "keypath.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace reg {

namespace {

// Where a root's keys live: its hive and the keys above it in that hive.
struct Place {
    // Points to a member of the Impl that filled in this Place, so it must not outlive that Impl.
    HiveFile *hive = nullptr;
    QStringList parts;   // from the hive's top: the root's keys, then the path
    int rootDepth = 0;   // how many of the parts belong to the root
    QString display;     // "HKEY_CURRENT_USER\a\b" for messages

    // True when the caller's path added no parts. The root ClassesRoot has three parts and a depth
    // of 3; with ".txt" below it there are four, so it is no longer the root.
    bool isRoot() const { return parts.size() == rootDepth; }
};

// Stands in for a root that its hive does not hold yet. It is static so that the returned
// reference stays valid.
const Key &emptyKey()
{
    static const Key empty;
    return empty;
}

// The changes themselves, on a copy of the hive's tree; shared by the calls
// that make one change and by batches.

long editCreateKey(Key &top, const Place &p, bool *changed, QString *)
{
    *changed = top.find(p.parts) == nullptr;
    // Must come after the find above, which would otherwise succeed every time and report no
    // change.
    top.ensure(p.parts);
    return status::Success;
}

long editDeleteTree(Key &top, const Place &p, bool *changed, QString *error)
{
    if (p.isRoot()) {
        *error = QStringLiteral("the root %1 cannot be deleted").arg(p.display);
        return status::AccessDenied;
    }
    // Past the root check there are at least two parts, so the parent path is never empty. When
    // the parent or the key is missing, *changed keeps the false its caller set, and the result is
    // still Success: the key is gone either way.
    if (Key *parent = top.find(p.parts.mid(0, p.parts.size() - 1)))
        *changed = parent->removeChild(p.parts.last());
    return status::Success;
}

long editSetValue(Key &top, const Place &p, const QString &name, const Value &value, bool *changed, QString *error)
{
    // Checked before ensure, so that a refused name creates no keys. The hive parser has the same
    // limit and would reject a file with a longer name.
    if (name.size() > MaxValueNameLength) {
        *error = QStringLiteral("value name longer than %1 characters").arg(MaxValueNameLength);
        return status::InvalidParameter;
    }
    // Has to be read before ensure makes the key. In the next statement setValue is the left
    // operand of ||, so it runs whether or not the key existed.
    const bool existed = top.find(p.parts) != nullptr;
    *changed = top.ensure(p.parts).setValue(name, value) || !existed;
    return status::Success;
}

// Carries out one change of a batch on the tree. A Refused change carries its reason in `name`; it
// leaves the switch and fails with that text, which makes apply give up the whole batch.
long edit(const Changes::Change &c, Key &top, const Place &p, bool *changed, QString *error)
{
    switch (c.kind) {
    case Changes::Change::Kind::CreateKey: return editCreateKey(top, p, changed, error);
    case Changes::Change::Kind::DeleteTree: return editDeleteTree(top, p, changed, error);
    case Changes::Change::Kind::SetValue: return editSetValue(top, p, c.name, c.value, changed, error);
    case Changes::Change::Kind::Refused: break;
    }
    *error = c.name;
    return status::InvalidParameter;
}

} // namespace

// Holds the two hives and the outcome of the last call. The helpers here do not lock; the public
// methods take `mutex` before they use them. The mutex is not recursive, so a method built on
// other public methods, such as keyExists or setString, must not hold it itself.
struct Registry::Impl {
    // The folder is made absolute once, so a later change of the working directory does not move
    // the hives.
    explicit Impl(const QString &dir)
        : folder(QDir::cleanPath(QDir(dir).absolutePath())),
          user(folder + QStringLiteral("/user.reg")),
          system(folder + QStringLiteral("/system.reg"))
    {
    }

    // Must stay declared before the hives: members are initialised in this order, and both paths
    // are built from it.
    QString folder;
    HiveFile user;
    HiveFile system;
    // Guards the trees cached in both hives as well as the last status and error.
    std::mutex mutex;
    // Reading methods set this too, although they are const, since they reach it through the
    // pointer d.
    long lastStatus = status::Success;
    QString lastError;

    // Records the outcome of a call and passes rc through, so that callers can return it directly.
    // On success the stored text is cleared, whatever was passed in.
    long finish(long rc, const QString &error = {})
    {
        lastStatus = rc;
        lastError = rc == status::Success ? QString() : error;
        return rc;
    }

    // Translates a root and a caller's path into a hive and the parts to follow from its top. It
    // touches no file, so a bad root or path fails before any reading or locking.
    long place(Root root, const QString &path, Place *out, QString *error)
    {
        static const QStringList classes = {QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("Software"),
                                            QStringLiteral("Classes")};
        switch (root) {
        // ClassesRoot has no key of its own but is a view of HKEY_LOCAL_MACHINE\Software\Classes,
        // so what is written through one root is seen through the other.
        case Root::ClassesRoot: out->hive = &system; out->parts = classes; break;
        case Root::CurrentUser: out->hive = &user; out->parts = {rootName(root)}; break;
        case Root::LocalMachine:
        case Root::Users:
        case Root::CurrentConfig: out->hive = &system; out->parts = {rootName(root)}; break;
        case Root::PerformanceData:
        case Root::DynData:
            *error = rootName(root) + QStringLiteral(" has no storage");
            return status::InvalidHandle;
        default:
            *error = QStringLiteral("0x%1 is not a registry root").arg(quint32(root), 8, 16, QChar(u'0'));
            return status::InvalidHandle;
        }
        const std::optional<QStringList> parts = splitKeyPath(path, error);
        if (!parts)
            return status::InvalidParameter;
        // Taken before the path is appended, since isRoot compares it with the final number of
        // parts.
        out->rootDepth = int(out->parts.size());
        out->parts += *parts;
        // Messages show the root the caller used, not the keys it stands for inside the hive.
        out->display = rootName(root) + (parts->isEmpty() ? QString() : u'\\' + parts->join(u'\\'));
        return status::Success;
    }

    // Finds a key for reading; `use` sees it while the tree is held.
    template <class Use>
    long withKey(Root root, const QString &path, Use &&use)
    {
        QString error;
        Place p;
        if (const long rc = place(root, path, &p, &error); rc != status::Success)
            return finish(rc, error);
        // This shared pointer keeps the tree alive while `use` runs. References into the tree must
        // not leave `use`, so the callers copy out what they need.
        std::shared_ptr<const Key> top;
        if (const long rc = p.hive->read(&top, &error); rc != status::Success)
            return finish(rc, error);
        const Key *key = top->find(p.parts);
        // A root always exists for the caller, even when the hive file is missing or has no
        // section for it; any other missing key is FileNotFound.
        if (!key && p.isRoot())
            key = &emptyKey();
        if (!key)
            return finish(status::FileNotFound, QStringLiteral("no key %1").arg(p.display));
        // The result of `use` becomes the status of the call, so a value that is not found is
        // recorded like a key that is not found.
        const long rc = use(*key, p, &error);
        return finish(rc, error);
    }

    // One locked change of the hive holding the place.
    template <class Edit>
    long change(Root root, const QString &path, Edit &&edit)
    {
        QString error;
        Place p;
        if (const long rc = place(root, path, &p, &error); rc != status::Success)
            return finish(rc, error);
        // An Edit has no parameter for a message, so the text leaves the lambda through this
        // variable, while `error` receives what update itself reports.
        QString editError;
        const long rc = p.hive->update(
            [&](Key &top, bool *changed) { return edit(top, p, changed, &editError); }, &error);
        // A message from the edit is the one that explains the failure, so it takes precedence.
        if (rc != status::Success && !editError.isEmpty())
            error = editError;
        return finish(rc, error);
    }
};

Registry::Registry() : Registry(defaultFolder()) {}

Registry::Registry(const QString &folder) : d(std::make_unique<Impl>(folder)) {}

// A copy shares only the folder: it gets its own mutex and empty caches, and starts with the
// status Success. Both objects then work on the same files, kept apart by the lock file.
Registry::Registry(const Registry &other) : d(std::make_unique<Impl>(other.folder())) {}

// Replaces the whole Impl, mutex included, so no other call may be running on this object.
// Assigning an object to itself keeps its caches and last status.
Registry &Registry::operator=(const Registry &other)
{
    if (this != &other)
        d = std::make_unique<Impl>(other.folder());
    return *this;
}

Registry::~Registry() = default;

QString Registry::defaultFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative path as well as an empty one.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/sketra/registry");
}

QString Registry::folder() const
{
    // Needs no mutex, because the folder does not change during the life of an Impl.
    return d->folder;
}

QString Registry::hivePath(Root root) const
{
    // Roots without storage and unknown values give an empty path; the last status is not touched.
    switch (root) {
    case Root::CurrentUser: return d->user.path();
    case Root::ClassesRoot:
    case Root::LocalMachine:
    case Root::Users:
    case Root::CurrentConfig: return d->system.path();
    default: return {};
    }
}

// ---- keys ------------------------------------------------------------------

long Registry::openKey(Root root, const QString &path) const
{
    std::lock_guard lock(d->mutex);
    // No handle is made and nothing stays open: the lambda only confirms that withKey found the
    // key.
    return d->withKey(root, path, [](const Key &, const Place &, QString *) { return status::Success; });
}

// False also covers a hive that could not be read or parsed; lastStatus tells that apart from a
// missing key.
bool Registry::keyExists(Root root, const QString &path) const
{
    return openKey(root, path) == status::Success;
}

long Registry::createKey(Root root, const QString &path)
{
    std::lock_guard lock(d->mutex);
    // A key that exists already gives Success, and the file is not written again.
    return d->change(root, path, editCreateKey);
}

long Registry::deleteKey(Root root, const QString &path)
{
    std::lock_guard lock(d->mutex);
    // Stricter than deleteTree: a missing key is an error here, and a key with subkeys is refused.
    // The key's own values do not prevent the deletion and go with it.
    return d->change(root, path, [](Key &top, const Place &p, bool *changed, QString *error) {
        if (p.isRoot()) {
            *error = QStringLiteral("the root %1 cannot be deleted").arg(p.display);
            return status::AccessDenied;
        }
        Key *key = top.find(p.parts);
        if (!key) {
            *error = QStringLiteral("no key %1").arg(p.display);
            return status::FileNotFound;
        }
        if (!key->children().empty()) {
            *error = QStringLiteral("the key %1 has subkeys").arg(p.display);
            return status::AccessDenied;
        }
        // The key was found just above, so its parent exists and the result of find can be used
        // without a check.
        top.find(p.parts.mid(0, p.parts.size() - 1))->removeChild(p.parts.last());
        *changed = true;
        return status::Success;
    });
}

long Registry::deleteTree(Root root, const QString &path)
{
    std::lock_guard lock(d->mutex);
    // Unlike deleteKey, this succeeds when the key does not exist, without rewriting the file.
    return d->change(root, path, editDeleteTree);
}

// Returns the names in stored order. A failure also gives an empty list, so only lastStatus tells
// a key without subkeys from one that is missing.
QStringList Registry::subKeys(Root root, const QString &path) const
{
    std::lock_guard lock(d->mutex);
    QStringList names;
    d->withKey(root, path, [&](const Key &key, const Place &, QString *) {
        for (const auto &c : key.children())
            names << c->name();
        return status::Success;
    });
    return names;
}

QStringList Registry::valueNames(Root root, const QString &path) const
{
    std::lock_guard lock(d->mutex);
    QStringList names;
    d->withKey(root, path, [&](const Key &key, const Place &, QString *) {
        // The default value, if set, appears as an empty name.
        for (const Key::NamedValue &v : key.values())
            names << v.name;
        return status::Success;
    });
    return names;
}

// ---- values ----------------------------------------------------------------

long Registry::setValue(Root root, const QString &path, const QString &name, const Value &value)
{
    std::lock_guard lock(d->mutex);
    // Adapts the shared edit to the signature change() expects; capturing by reference is enough,
    // since the lambda runs before this call returns.
    return d->change(root, path, [&](Key &top, const Place &p, bool *changed, QString *error) {
        return editSetValue(top, p, name, value, changed, error);
    });
}

std::optional<Value> Registry::value(Root root, const QString &path, const QString &name) const
{
    std::lock_guard lock(d->mutex);
    std::optional<Value> found;
    d->withKey(root, path, [&](const Key &key, const Place &p, QString *error) {
        if (const Value *v = key.value(name)) {
            // Copied here, since the pointer leads into a tree that is only held until withKey
            // returns.
            found = *v;
            return status::Success;
        }
        *error = QStringLiteral("no value \"%1\" in %2").arg(name, p.display);
        return status::FileNotFound;
    });
    return found;
}

// Collects names and data from one read of the hive, so they belong together. Asking for
// valueNames and then each value would read the file every time and could see another writer's
// change in between.
QList<QPair<QString, Value>> Registry::values(Root root, const QString &path) const
{
    std::lock_guard lock(d->mutex);
    QList<QPair<QString, Value>> out;
    d->withKey(root, path, [&](const Key &key, const Place &, QString *) {
        for (const Key::NamedValue &v : key.values())
            out.append({v.name, v.value});
        return status::Success;
    });
    return out;
}

bool Registry::valueExists(Root root, const QString &path, const QString &name) const
{
    return value(root, path, name).has_value();
}

long Registry::deleteValue(Root root, const QString &path, const QString &name)
{
    std::lock_guard lock(d->mutex);
    return d->change(root, path, [&](Key &top, const Place &p, bool *changed, QString *error) {
        Key *key = top.find(p.parts);
        // A root that is not stored yet counts as an existing key without values, so it falls
        // through to the message about the value.
        if (!key && !p.isRoot()) {
            *error = QStringLiteral("no key %1").arg(p.display);
            return status::FileNotFound;
        }
        // The test of key comes first, which keeps removeValue from being called through a null
        // pointer for such a root.
        if (!key || !key->removeValue(name)) {
            *error = QStringLiteral("no value \"%1\" in %2").arg(name, p.display);
            return status::FileNotFound;
        }
        *changed = true;
        return status::Success;
    });
}

long Registry::setString(Root root, const QString &path, const QString &name, const QString &value, Type type)
{
    // Runs as a batch of one, so a change marked Refused comes back as InvalidParameter with its
    // reason. apply takes the mutex, so it is not taken here.
    return apply(Changes().setString(root, path, name, value, type));
}

std::optional<QString> Registry::string(Root root, const QString &path, const QString &name) const
{
    const std::optional<Value> v = value(root, path, name);
    // A value of another type also gives nullopt, but lastStatus is then Success, because the
    // value itself was found.
    if (!v || !v->isString())
        return std::nullopt;
    return v->text();
}

long Registry::setDword(Root root, const QString &path, const QString &name, quint32 number)
{
    return setValue(root, path, name, Value::fromDword(number));
}

std::optional<quint32> Registry::dword(Root root, const QString &path, const QString &name) const
{
    const std::optional<Value> v = value(root, path, name);
    // The status is the one left by value(), so data that does not yield a number is not recorded
    // as a failure.
    return v ? v->dword() : std::nullopt;
}

// ---- batches and snapshots -----------------------------------------------------

long Registry::apply(const Changes &changes)
{
    std::lock_guard lock(d->mutex);
    struct Placed {
        const Changes::Change *change;
        Place place;
    };
    // All places are worked out before the hive is locked, so one bad path ends the batch with
    // nothing read or written. The pointers lead into `changes`, which outlives this call.
    std::vector<Placed> placed;
    HiveFile *hive = nullptr;
    for (const Changes::Change &c : changes.changes()) {
        QString error;
        Place p;
        if (const long rc = d->place(c.root, c.path, &p, &error); rc != status::Success)
            return d->finish(rc, error);
        // CurrentUser together with LocalMachine is refused, since two files cannot be replaced by
        // one rename. ClassesRoot together with LocalMachine is allowed, as both are in the system
        // hive.
        if (hive && p.hive != hive)
            return d->finish(status::InvalidParameter, QStringLiteral("the changes of one batch span two hives"));
        hive = p.hive;
        placed.push_back({&c, std::move(p)});
    }
    // An empty batch succeeds without creating the folder or the lock file.
    if (!hive)
        return d->finish(status::Success);
    QString error;
    QString editError;
    const long rc = hive->update(
        [&](Key &top, bool *changed) {
            // Each change sees the result of those before it, so a key can be created and then
            // filled. One change with an effect is enough to cause the write: creating a new key
            // and deleting it again still rewrites the file.
            for (const Placed &one : placed) {
                bool changedHere = false;
                // Leaving early makes update drop its copy of the tree, and with it the changes
                // already made there.
                if (const long rc = edit(*one.change, top, one.place, &changedHere, &editError); rc != status::Success)
                    return rc;
                *changed = *changed || changedHere;
            }
            return status::Success;
        },
        &error);
    if (rc != status::Success && !editError.isEmpty())
        error = editError;
    return d->finish(rc, error);
}

std::optional<Snapshot> Registry::snapshot(Root root) const
{
    std::lock_guard lock(d->mutex);
    QString error;
    Place p;
    if (const long rc = d->place(root, {}, &p, &error); rc != status::Success) {
        d->finish(rc, error);
        return std::nullopt;
    }
    // The snapshot shares this tree without copying it. Later updates edit a clone and leave this
    // one alone, so the snapshot keeps showing the state of this moment.
    std::shared_ptr<const Key> top;
    if (const long rc = p.hive->read(&top, &error); rc != status::Success) {
        d->finish(rc, error);
        return std::nullopt;
    }
    d->finish(status::Success);
    return Snapshot(std::move(top), p.parts);
}

// ---- saved keys --------------------------------------------------------------

long Registry::saveKey(Root root, const QString &path, const QString &file) const
{
    std::lock_guard lock(d->mutex);
    return d->withKey(root, path, [&](const Key &key, const Place &p, QString *error) {
        // An existing file is refused before anything is written to it.
        if (QFileInfo::exists(file)) {
            *error = QStringLiteral("%1 exists already").arg(file);
            return status::AlreadyExists;
        }
        Key holder;
        // The file holds one section tree named after the last part alone, without the keys above
        // it: saving CurrentUser "a\b" starts with [b]. A root has parts of its own, so last() is
        // valid for it as well.
        holder.ensureChild(p.parts.last()).replaceContent(key);
        return replaceFile(file, writeHive(holder), error) ? status::Success : status::RegistryIoFailed;
    });
}

long Registry::restoreKey(Root root, const QString &path, const QString &file)
{
    std::lock_guard lock(d->mutex);
    QByteArray bytes;
    QString error;
    // The file is read and parsed before the hive is locked, so a bad file changes nothing and
    // holds up no other writer.
    switch (readWholeFile(file, &bytes, &error)) {
    case ReadResult::Missing:
        return d->finish(status::FileNotFound, QStringLiteral("no file %1").arg(file));
    case ReadResult::Failed:
        return d->finish(status::RegistryIoFailed, error);
    case ReadResult::Ok:
        break;
    }
    const std::unique_ptr<Key> saved = parseHive(bytes, file, &error);
    if (!saved)
        return d->finish(status::RegistryCorrupt, error);
    // A file with two unrelated top sections is refused here, as is one with only the header.
    if (saved->children().size() != 1 || !saved->values().empty())
        return d->finish(status::RegistryCorrupt,
                         QStringLiteral("%1 does not hold exactly one saved key").arg(file));
    // The name of the saved key is not compared with the target, so the content can be restored
    // under another path. The reference stays valid because `saved` lives until change() has
    // returned.
    const Key &source = *saved->children().front();
    return d->change(root, path, [&](Key &top, const Place &p, bool *changed, QString *editError) {
        // A root may be absent from its hive and is then made; any other target must exist
        // already.
        Key *target = p.isRoot() ? &top.ensure(p.parts) : top.find(p.parts);
        if (!target) {
            *editError = QStringLiteral("no key %1").arg(p.display);
            return status::FileNotFound;
        }
        // Replaces and does not merge: values and subkeys that are not in the file disappear from
        // the target.
        target->replaceContent(source);
        *changed = true;
        return status::Success;
    });
}

int Registry::removeLeftovers()
{
    std::lock_guard lock(d->mutex);
    // Each hive takes its own lock file in turn. The last status stays as it was.
    return d->user.removeLeftovers() + d->system.removeLeftovers();
}

long Registry::lastStatus() const
{
    // Reports the latest recorded call on this object from any thread, so threads sharing one
    // object may see each other's result.
    std::lock_guard lock(d->mutex);
    return d->lastStatus;
}

QString Registry::lastError() const
{
    // Status and text are read under separate locks, so another thread's call may fall between
    // lastStatus and lastError.
    std::lock_guard lock(d->mutex);
    return d->lastError;
}

} // namespace reg
