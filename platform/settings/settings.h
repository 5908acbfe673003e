// SPDX-License-Identifier: MIT
#pragma once
// Per-user application settings as VB keeps them: text values at
//   HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>\<section>
// named <key>. Every application shares this one store, so a setting saved
// by one program ("Halvik"/"Sketra") is read by another under the same names
// ("Torvane软件"/"BrantelLib" is the utility library's own).
//
// The free functions use the registry at its standard place; tests and
// tools that want another folder make a Store.

#include "platform/registry/registry.h"

#include <QList>
#include <QPair>
#include <QString>

namespace settings {

// The key below HKEY_CURRENT_USER that holds every application's settings.
inline constexpr char SettingsRoot[] = "Software\\VB and VBA Program Settings";

class Store {
public:
    Store();                                   // the registry's default folder
    explicit Store(const QString &registryFolder);
    explicit Store(const reg::Registry &registry);

    // GetSetting: the saved text, or `def` when there is none (also for an
    // empty name and for a value that is not text).
    QString get(const QString &app, const QString &section, const QString &key,
                const QString &def = {}) const;
    // SaveSetting: creates the keys as needed. False when a name is empty
    // or the registry cannot be written (see lastError()).
    bool save(const QString &app, const QString &section, const QString &key, const QString &value);
    // SaveSetting of several keys of one section, in this order, with one
    // write of the store: all of them or, on failure, none.
    bool save(const QString &app, const QString &section, const QList<QPair<QString, QString>> &values);
    // DeleteSetting: with a key, that setting; without one, the whole
    // section; without a section either, everything of the application.
    // False when there was nothing to delete (where VB raises "invalid
    // procedure call") or the registry cannot be written.
    bool remove(const QString &app, const QString &section = {}, const QString &key = {});
    // GetAllSettings: the (key, text) pairs of a section in the order they
    // were first saved; empty when the section does not exist.
    QList<QPair<QString, QString>> all(const QString &app, const QString &section) const;

    QString lastError() const { return m_registry.lastError(); }
    const reg::Registry &registry() const { return m_registry; }

private:
    reg::Registry m_registry;
};

QString get(const QString &app, const QString &section, const QString &key, const QString &def = {});
bool save(const QString &app, const QString &section, const QString &key, const QString &value);
bool remove(const QString &app, const QString &section = {}, const QString &key = {});
QList<QPair<QString, QString>> all(const QString &app, const QString &section);

} // namespace settings
