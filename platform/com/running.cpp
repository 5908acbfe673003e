// SPDX-License-Identifier: MIT
#include "running.h"

#include "activation.h"

#include <QMutex>

#include <vector>

namespace com {

namespace {

// Keeps the process's running objects in one mutex-guarded table, each entry owning a reference to
// its object. Registering appends an entry and hands out a cookie, revoking removes the entry with
// that cookie, and looking up returns the first entry of a class.
struct Entry {
    RunningCookie cookie;
    Guid clsid;
    ComPtr<IDispatch> object;
};

struct Table {
    QMutex mutex;
    std::vector<Entry> entries; // in registration order
    RunningCookie last = 0;
};

Table &table()
{
    // Built on first use, which the language makes safe even when several threads arrive at once.
    static Table t;
    return t;
}

} // namespace

RunningCookie registerActiveObject(IDispatch *object, const Guid &clsid)
{
    if (!object)
        throw Error::fromStatus(E_INVALIDARG, QStringLiteral("RegisterActiveObject"));
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    // After 4294967295 the counter wraps to 0, which is skipped because a cookie is never 0.
    if (++t.last == 0)
        ++t.last;
    t.entries.push_back({t.last, clsid, ComPtr<IDispatch>(object)});
    return t.last;
}

bool revokeActiveObject(RunningCookie cookie)
{
    ComPtr<IDispatch> released; // let go outside the lock: its destructor may call back
    Table &t = table();
    {
        QMutexLocker lock(&t.mutex);
        for (auto it = t.entries.begin(); it != t.entries.end(); ++it) {
            if (it->cookie == cookie) {
                // Moved out before the erase, which would otherwise drop the reference while the
                // mutex is held.
                released = std::move(it->object);
                t.entries.erase(it);
                return true;
            }
        }
    }
    return false;
}

ComPtr<IDispatch> activeObject(const Guid &clsid)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    // The earliest registration wins, and once it is revoked the next one of the class is found.
    // The returned reference is taken under the lock, so a revoke on another thread cannot destroy
    // the object first.
    for (const Entry &e : t.entries)
        if (e.clsid == clsid)
            return e.object;
    throw Error::fromStatus(MK_E_UNAVAILABLE, clsid.toString(), QStringLiteral("Operation unavailable"));
}

ComPtr<IDispatch> activeObject(const QString &clsidOrProgId)
{
    return activeObject(classIdOf(clsidOrProgId));
}

} // namespace com
