// SPDX-License-Identifier: MIT
#pragma once
// Who may save a registry key to a file and restore one from it, which is
// what Registry.RenameKey does.
//
// The question is asked of a policy and the answer kept by the asking object
// alone: nothing changes the process's real capabilities, and dropping the
// privileges again changes nothing outside that object.

#include <QString>

namespace brantel {

class BackupRestorePolicy {
public:
    virtual ~BackupRestorePolicy() = default;
    // True when keys of the hive stored in `hiveFile` may be saved and restored.
    virtual bool mayBackupAndRestore(const QString &hiveFile) const = 0;
};

// The default: whoever may write the hive file (or, before it exists, its
// folder) may save and restore its keys.
class WritableHivePolicy final : public BackupRestorePolicy {
public:
    bool mayBackupAndRestore(const QString &hiveFile) const override;
};

} // namespace brantel
