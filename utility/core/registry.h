// SPDX-License-Identifier: MIT
#pragma once

#include "iregistry.h"
#include "isystem.h"
#include "iqxstring.h"
#include "registryprivileges.h"

#include "platform/registry/registry.h"

#include <memory>

namespace brantel {

// The registry stand-in seen through the library's interface. Keys and
// values in registry.cpp; renaming a key in registry_rename.cpp.
class Registry final : public com::Dispatch<_Registry> {
public:
    static constexpr com::Guid clsid = com::guid("{6310019d-8ddb-4ac8-81b6-4a61c014ea51}");

    // The user's registry (reg::Registry::defaultFolder()); whoever may write
    // a hive may save and restore its keys.
    Registry();
    Registry(const QString &registryFolder, std::shared_ptr<const BackupRestorePolicy> policy);

    bool KeyExist(HKey root, const QString &Key) override;
    bool ValueExist(HKey root, const QString &Key, const QString &ValueName) override;
    RegType ValueType(HKey root, const QString &Key, const QString &ValueName) override;
    bool CreateKey(HKey root, const QString &Key) override;
    bool DeleteValue(HKey root, const QString &Key, const QString &ValueName) override;
    bool WriteValue(HKey root, const QString &Key, const QString &ValueName, RegType type,
                    const com::Variant &ValueData) override;
    com::Variant ReadValue(HKey root, const QString &Key, const QString &ValueName) override;
    bool DeleteKey(HKey root, const QString &Key) override;
    ComPtr<ICollection> ListKey(HKey RootKey, const QString &Key) override;
    ComPtr<ICollection> ListValue(HKey RootKey, const QString &Key) override;
    bool RenameKey(HKey nHKEY, const QString &SourceKey, const QString &TargetKey) override;

private:
    // RenameKey's own steps: take and drop the backup and restore privileges.
    // They live in this object only.
    void EnablePrivileges(HKey root);
    void ResetPrivileges();
    QString temporaryFileName();

    reg::Registry m_store;
    std::shared_ptr<const BackupRestorePolicy> m_policy;
    bool m_privileged = false;
    ComPtr<_System> m_system;      // created on first use
    ComPtr<_qxString> m_qxString;  // created on first use
};

// A path that names no key below the root: empty, or nothing but blanks and
// backslashes. Deleting or renaming it would act on the whole root.
bool isBlankKeyPath(const QString &path);

} // namespace brantel
