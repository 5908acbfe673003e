// SPDX-License-Identifier: MIT
#pragma once
// The registry stand-in: the Windows registry's keys and values, kept in two
// text hive files (see hiveformat.h):
//
//   <folder>/user.reg    HKEY_CURRENT_USER
//   <folder>/system.reg  HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG,
//                        and HKEY_CLASSES_ROOT as HKLM\Software\Classes
//
// with <folder> = $XDG_CONFIG_HOME/sketra/registry (~/.config when the
// variable is unset). HKEY_PERFORMANCE_DATA and HKEY_DYN_DATA have no
// storage: every call on them fails with InvalidHandle.
//
// Paths are key names separated by "\" ("/" is an ordinary character of a
// name); leading and trailing backslashes are ignored, and "" is the root
// itself, which always exists. Key and value names are compared without
// regard to letter case and keep the case they were created with. Subkeys
// and values enumerate in the order they were created.
//
// Every call reads the hive file afresh, so changes made by other objects
// and other processes are seen at once; every change is one locked
// read-modify-write of the file (see hivefile.h), and so is a batch of
// changes (apply). A snapshot serves many lookups with one read. Calls
// return the Win32 error codes of status.h, with a description in
// lastError().
//
// An object may be used from several threads; its calls are serialised.

#include "changes.h"
#include "regtypes.h"
#include "snapshot.h"
#include "status.h"
#include "value.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace reg {

class Registry {
public:
    Registry();                           // defaultFolder()
    explicit Registry(const QString &folder);
    Registry(const Registry &other);      // the same folder; nothing else is shared
    Registry &operator=(const Registry &other);
    ~Registry();

    static QString defaultFolder();
    QString folder() const;
    // The hive file behind a root; empty for a root without storage.
    QString hivePath(Root root) const;

    // ---- keys ----
    // Success when the key exists; FileNotFound, InvalidParameter, ... otherwise.
    long openKey(Root root, const QString &path) const;
    bool keyExists(Root root, const QString &path) const;
    // Creates the key and every missing key on its path; an existing key is
    // success.
    long createKey(Root root, const QString &path);
    // Deletes one key, which must have no subkeys (AccessDenied otherwise);
    // FileNotFound when it does not exist. A root is never deleted.
    long deleteKey(Root root, const QString &path);
    // Deletes the key with everything below it; Success also when it did not
    // exist. A root is never deleted or emptied this way (AccessDenied).
    long deleteTree(Root root, const QString &path);
    // Names of the direct subkeys, in creation order; empty when the key
    // cannot be opened.
    QStringList subKeys(Root root, const QString &path) const;
    // Names of the key's values in creation order, including "" for the
    // default value when it is set (as the registry enumerates them).
    QStringList valueNames(Root root, const QString &path) const;

    // ---- values; name "" is the key's default value ----
    // Creates the key when missing.
    long setValue(Root root, const QString &path, const QString &name, const Value &value);
    std::optional<Value> value(Root root, const QString &path, const QString &name) const;
    // Every value of the key with its name, in enumeration order (one read).
    QList<QPair<QString, Value>> values(Root root, const QString &path) const;
    bool valueExists(Root root, const QString &path, const QString &name) const;
    // FileNotFound when the key or the value does not exist.
    long deleteValue(Root root, const QString &path, const QString &name);

    // A text value: Value::fromString(value, type); type must be Sz,
    // ExpandSz or MultiSz (InvalidParameter otherwise). Creates the key.
    long setString(Root root, const QString &path, const QString &name, const QString &value,
                   Type type = Type::Sz);
    // The text of a Sz, ExpandSz or MultiSz value exactly as setString took
    // it (Value::text()); nullopt when missing or of another type.
    std::optional<QString> string(Root root, const QString &path, const QString &name) const;
    long setDword(Root root, const QString &path, const QString &name, quint32 number);
    // A four-byte Dword or DwordBigEndian value.
    std::optional<quint32> dword(Root root, const QString &path, const QString &name) const;

    // ---- many changes, many lookups ----
    // Applies the changes in order with one locked rewrite of their hive,
    // all or none: the first change that fails (with the status its own
    // call would give) leaves the hive as it was. Nothing is written when
    // the hive holds every change already. InvalidParameter when the
    // changes are in two hives.
    long apply(const Changes &changes);
    // One read of the root's hive; nullopt when it cannot be read.
    std::optional<Snapshot> snapshot(Root root) const;

    // ---- saving and restoring a key, as RegSaveKey / RegRestoreKey ----
    // Writes the key with all its values and subkeys to a new file (in the
    // hive text form); AlreadyExists when the file is there already.
    long saveKey(Root root, const QString &path, const QString &file) const;
    // Replaces the values and subkeys of an existing key (FileNotFound when
    // it is missing) with those of a file written by saveKey; the key keeps
    // its name. A file that cannot be parsed gives RegistryCorrupt and is
    // left alone.
    long restoreKey(Root root, const QString &path, const QString &file);

    // Removes from both hives' folder what writers killed half way left
    // there (every change does so for its own hive); how many files went.
    // For a program's start.
    int removeLeftovers();

    // The outcome of the most recent call: its status, and a description
    // when it failed (empty after a success).
    long lastStatus() const;
    QString lastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace reg
