// SPDX-License-Identifier: MIT
#include "settings.h"

namespace settings {

namespace {

// Keeps an application's text settings as registry values under HKEY_CURRENT_USER, with one key
// per application and section below SettingsRoot. Store's methods turn away empty names, build the
// key path with keyPath and hand the work to the registry object, reducing its status codes to a
// bool. The free functions at the end go through a temporary default Store, so they keep no object
// between calls.
constexpr reg::Root User = reg::Root::CurrentUser;

// Without a section the path is the application's own key, which remove uses to delete all its
// sections at once.
QString keyPath(const QString &app, const QString &section = {})
{
    QString path = QLatin1String(SettingsRoot) + u'\\' + app;
    if (!section.isEmpty())
        path += u'\\' + section;
    return path;
}

bool isText(const reg::Value &v)
{
    return v.type == reg::Type::Sz || v.type == reg::Type::ExpandSz;
}

} // namespace

Store::Store() = default;

Store::Store(const QString &registryFolder) : m_registry(registryFolder) {}

Store::Store(const reg::Registry &registry) : m_registry(registry) {}

QString Store::get(const QString &app, const QString &section, const QString &key, const QString &def) const
{
    // An empty value name would address the registry key's default value, so it is not accepted as
    // a setting.
    if (app.isEmpty() || section.isEmpty() || key.isEmpty())
        return def;
    const std::optional<reg::Value> v = m_registry.value(User, keyPath(app, section), key);
    // A value of another type, such as a Dword, gives def just as a missing one does.
    return v && isText(*v) ? v->text() : def;
}

bool Store::save(const QString &app, const QString &section, const QString &key, const QString &value)
{
    if (app.isEmpty() || section.isEmpty() || key.isEmpty())
        return false;
    return m_registry.setString(User, keyPath(app, section), key, value) == reg::status::Success;
}

bool Store::save(const QString &app, const QString &section, const QList<QPair<QString, QString>> &values)
{
    if (app.isEmpty() || section.isEmpty())
        return false;
    reg::Changes changes;
    for (const auto &[key, value] : values) {
        // Nothing has been written yet at this point: changes only collects, and apply then writes
        // all the values or none.
        if (key.isEmpty())
            return false;
        changes.setString(User, keyPath(app, section), key, value);
    }
    return m_registry.apply(changes) == reg::status::Success;
}

bool Store::remove(const QString &app, const QString &section, const QString &key)
{
    // An application alone, or with a section, names a whole key to delete; a setting's name
    // without its section is ambiguous and refused.
    if (app.isEmpty() || (section.isEmpty() && !key.isEmpty()))
        return false;
    if (!key.isEmpty())
        return m_registry.deleteValue(User, keyPath(app, section), key) == reg::status::Success;
    const QString path = keyPath(app, section);
    // deleteTree succeeds on a missing key too; VB's DeleteSetting does not.
    if (!m_registry.keyExists(User, path))
        return false;
    return m_registry.deleteTree(User, path) == reg::status::Success;
}

QList<QPair<QString, QString>> Store::all(const QString &app, const QString &section) const
{
    QList<QPair<QString, QString>> out;
    if (app.isEmpty() || section.isEmpty())
        return out;
    for (const auto &[name, value] : m_registry.values(User, keyPath(app, section))) {
        // The unnamed default value is left out because get and save do not accept an empty name
        // either.
        if (!name.isEmpty() && isText(value))
            out.append({name, value.text()});
    }
    return out;
}

QString get(const QString &app, const QString &section, const QString &key, const QString &def)
{
    return Store().get(app, section, key, def);
}

bool save(const QString &app, const QString &section, const QString &key, const QString &value)
{
    return Store().save(app, section, key, value);
}

bool remove(const QString &app, const QString &section, const QString &key)
{
    return Store().remove(app, section, key);
}

QList<QPair<QString, QString>> all(const QString &app, const QString &section)
{
    return Store().all(app, section);
}

} // namespace settings
