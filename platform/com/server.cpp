// SPDX-License-Identifier: MIT
#include "server.h"

#include "platform/filenames/filenames.h"
#include "platform/filenames/ownfiles.h"
#include "platform/registry/registry.h"


#include <algorithm>
#include <cstdio>
#include <new>

#include <dlfcn.h>
#include <sys/stat.h>

namespace com {

std::atomic<long> &liveObjects()
{
    static std::atomic<long> count{0};
    return count;
}

namespace server {

namespace {

std::atomic<long> g_locks{0};

// Only a status crosses a class factory, as with the platform's own. The
// caller gets the error's own status (out of memory for an allocation that
// failed, unspecified for anything else); the error's words go to the
// standard error, where the program also writes a library that it could not
// register, so that an object that could not be made keeps its reason.
HRESULT creationFailed(const CoClassInfo &c, const std::exception *e) noexcept
{
    try {
        std::fprintf(stderr, "%s could not be made: %s\n", c.name.toLocal8Bit().constData(),
                     e ? e->what() : "an exception of unknown kind");
    } catch (...) {
        // Not even the words could be written (no memory left); the status
        // still tells the caller that there is no object.
    }
    if (const auto *error = dynamic_cast<const Error *>(e); error && failed(error->status))
        return error->status;
    if (dynamic_cast<const std::bad_alloc *>(e))
        return E_OUTOFMEMORY;
    return E_FAIL;
}

class ClassFactory final : public RefCounted<IClassFactory> {
public:
    explicit ClassFactory(const CoClassInfo &cls) : m_class(cls) {}

    HRESULT QueryInterface(const Guid &id, void **out) override
    {
        if (!out)
            return E_POINTER;
        if (id == IID_IUnknown || id == IID_IClassFactory) {
            *out = static_cast<IClassFactory *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT CreateInstance(IUnknown *outer, const Guid &id, void **out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        IDispatch *obj = nullptr;
        try {
            obj = m_class.create();
        } catch (const std::exception &e) {
            return creationFailed(m_class, &e);
        } catch (...) {
            return creationFailed(m_class, nullptr);
        }
        if (!obj)
            return E_OUTOFMEMORY;
        obj->AddRef();
        const HRESULT h = obj->QueryInterface(id, out);
        obj->Release();
        return h;
    }
    HRESULT LockServer(bool lock) override
    {
        lock ? ++g_locks : --g_locks;
        return S_OK;
    }

private:
    const CoClassInfo &m_class;
};

// Everything under the classes root that registration owns.
QString clsidKey(const CoClassInfo &c) { return QStringLiteral("CLSID\\") + c.clsid.toString(); }
QString versionText(const TypeLibInfo &lib) { return QStringLiteral("%1.%2").arg(lib.major).arg(lib.minor); }

std::vector<Guid> interfacesOf(const CoClassInfo &c)
{
    if (!c.registeredInterfaces.empty())
        return c.registeredInterfaces;
    return {c.defaultInterface().iid};
}

} // namespace

QString fileStamp(const QString &path)
{
    struct stat st{};
    if (::stat(filenames::encodeName(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1 %2.%3 %4.%5 %6:%7")
        .arg(qint64(st.st_size))
        .arg(qint64(st.st_mtim.tv_sec))
        .arg(qint64(st.st_mtim.tv_nsec), 9, 10, QChar(u'0'))
        .arg(qint64(st.st_ctim.tv_sec))
        .arg(qint64(st.st_ctim.tv_nsec), 9, 10, QChar(u'0'))
        .arg(quint64(st.st_dev))
        .arg(quint64(st.st_ino));
}

namespace {

// Longest category description the category manager keeps.
constexpr qsizetype maxCategoryDescription = 127;

// What a container reads of a control: that it is one, how it wants to be
// treated (its status bits, the same for every aspect), its toolbox picture
// (a bitmap resource of the library) and the categories it implements,
// each category made known with its description first.
void controlKeys(reg::Changes &changes, const CoClassInfo &c, const QString &key, const QString &path)
{
    const auto root = reg::Root::ClassesRoot;
    changes.createKey(root, key + QStringLiteral("\\Control"));
    if (c.miscStatus)
        changes.setString(root, key + QStringLiteral("\\MiscStatus"), {}, QString::number(*c.miscStatus));
    if (c.toolboxBitmap > 0)
        changes.setString(root, key + QStringLiteral("\\ToolboxBitmap32"), {},
                          QStringLiteral("%1, %2").arg(path).arg(c.toolboxBitmap));
    for (const CategoryInfo &category : c.implementedCategories) {
        const QString catid = category.catid.toString();
        changes.setString(root, QStringLiteral("Component Categories\\") + catid, QStringLiteral("409"),
                          category.description.left(maxCategoryDescription));
        changes.createKey(root, key + QStringLiteral("\\Implemented Categories\\") + catid);
    }
}

} // namespace

reg::Changes registration(const TypeLibInfo &lib, const QString &path, const QString &folder, const QString &stamp)
{
    reg::Changes changes;
    const auto root = reg::Root::ClassesRoot;
    const QString libid = lib.libid.toString();
    const QString version = versionText(lib);
    auto set = [&](const QString &key, const QString &name, const QString &value) {
        changes.setString(root, key, name, value);
    };

    const QString tlbKey = QStringLiteral("TypeLib\\%1\\%2").arg(libid, version);
    set(tlbKey, {}, lib.helpString.isEmpty() ? lib.name : lib.helpString);
    set(tlbKey + QStringLiteral("\\0\\linux64"), {}, path);
    set(tlbKey + QStringLiteral("\\0\\linux64"), QLatin1String(FileStampValue), stamp);
    set(tlbKey + QStringLiteral("\\FLAGS"), {}, QStringLiteral("0"));
    set(tlbKey + QStringLiteral("\\HELPDIR"), {}, folder);

    for (auto infoOf : lib.interfaces) {
        const InterfaceInfo &itf = infoOf();
        std::vector<Guid> ids{itf.iid};
        ids.insert(ids.end(), itf.aliases.begin(), itf.aliases.end());
        for (const Guid &id : ids) {
            const QString key = QStringLiteral("Interface\\") + id.toString();
            set(key, {}, itf.name);
            // The standard automation marshaller serves every dual interface.
            set(key + QStringLiteral("\\ProxyStubClsid32"), {}, QStringLiteral("{00020424-0000-0000-c000-000000000046}"));
            set(key + QStringLiteral("\\TypeLib"), {}, libid);
            set(key + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), version);
        }
    }

    for (const CoClassInfo &c : lib.classes) {
        const QString key = clsidKey(c);
        const QString typeName = c.typeName.isEmpty() ? c.name : c.typeName;
        set(key, {}, typeName);
        set(key + QStringLiteral("\\InprocServer32"), {}, path);
        set(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), c.threadingModel);
        set(key + QStringLiteral("\\TypeLib"), {}, libid);
        set(key + QStringLiteral("\\Version"), {}, version);
        if (c.control)
            controlKeys(changes, c, key, path);
        for (const Guid &id : interfacesOf(c))
            set(key + QStringLiteral("\\Implemented Interfaces\\") + id.toString(), {}, QString());
        if (!c.progId.isEmpty()) {
            set(key + QStringLiteral("\\ProgID"), {}, c.progId);
            set(c.progId, {}, typeName);
            set(c.progId + QStringLiteral("\\CLSID"), {}, c.clsid.toString());
        }
        if (!c.versionIndependentProgId.isEmpty()) {
            set(key + QStringLiteral("\\VersionIndependentProgID"), {}, c.versionIndependentProgId);
            set(c.versionIndependentProgId, {}, typeName);
            set(c.versionIndependentProgId + QStringLiteral("\\CLSID"), {}, c.clsid.toString());
            set(c.versionIndependentProgId + QStringLiteral("\\CurVer"), {}, c.progId);
        }
    }
    return changes;
}

QString modulePath()
{
    // By its bytes: beside a library in a folder named in GBK lie its own
    // files (its log, the programs it runs), not beside a U+FFFD spelling.
    return filenames::moduleFile(reinterpret_cast<const void *>(&modulePath));
}

QString moduleFolder()
{
    return filenames::folderOf(modulePath());
}

HRESULT getClassObject(const TypeLibInfo &lib, const Guid &clsid, const Guid &iid, void **out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    const CoClassInfo *cls = lib.findClass(clsid);
    if (!cls)
        return CLASS_E_CLASSNOTAVAILABLE;
    ComPtr<IClassFactory> factory(new ClassFactory(*cls));
    return factory->QueryInterface(iid, out);
}

HRESULT canUnloadNow()
{
    return liveObjects() == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

HRESULT registerServer(const TypeLibInfo &lib, const QString &path)
{
    if (path.isEmpty())
        return SELFREG_E_CLASS;
    // One rewrite of the hive for the whole library, or none: when it cannot
    // be written, not even the type library is registered.
    reg::Registry r;
    return r.apply(registration(lib, path, filenames::folderOf(filenames::absolutePath(path)), fileStamp(path))) == 0 ? S_OK
                                                                                               : SELFREG_E_TYPELIB;
}

bool isRegistered(const reg::Snapshot &classes, const QString &path)
{
    const QString canonical = filenames::realPath(path);
    const QString stamp = canonical.isEmpty() ? QString() : fileStamp(canonical);
    if (stamp.isEmpty())
        return false;
    for (const QString &libid : classes.subKeys(QStringLiteral("TypeLib"))) {
        const QString libKey = QStringLiteral("TypeLib\\") + libid;
        for (const QString &version : classes.subKeys(libKey)) {
            const QString server = libKey + u'\\' + version + QStringLiteral("\\0\\linux64");
            if (classes.string(server, {}) == canonical
                && classes.string(server, QLatin1String(FileStampValue)) == stamp)
                return true;
        }
    }
    return false;
}

HRESULT unregisterServer(const TypeLibInfo &lib)
{
    reg::Changes changes;
    const auto root = reg::Root::ClassesRoot;
    for (const CoClassInfo &c : lib.classes) {
        changes.deleteTree(root, clsidKey(c));
        if (!c.progId.isEmpty())
            changes.deleteTree(root, c.progId);
        if (!c.versionIndependentProgId.isEmpty())
            changes.deleteTree(root, c.versionIndependentProgId);
    }
    for (auto infoOf : lib.interfaces) {
        const InterfaceInfo &itf = infoOf();
        changes.deleteTree(root, QStringLiteral("Interface\\") + itf.iid.toString());
        for (const Guid &a : itf.aliases)
            changes.deleteTree(root, QStringLiteral("Interface\\") + a.toString());
    }
    // The type library's own key goes when no other version is left in it.
    reg::Registry r;
    const QString libKey = QStringLiteral("TypeLib\\") + lib.libid.toString();
    const QString version = versionText(lib);
    const std::optional<reg::Snapshot> now = r.snapshot(root);
    const QStringList versions = now ? now->subKeys(libKey) : QStringList();
    const bool othersLeft = std::any_of(versions.begin(), versions.end(),
                                        [&](const QString &v) { return !reg::sameName(v, version); });
    changes.deleteTree(root, othersLeft ? libKey + u'\\' + version : libKey);
    return r.apply(changes) == 0 ? S_OK : SELFREG_E_CLASS;
}

} // namespace server
} // namespace com
