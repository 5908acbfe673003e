// SPDX-License-Identifier: MIT
#pragma once
// `_Registry`: reading and writing the registry: keys and values, recursive
// deletion, listing, and renaming a key by saving and restoring it. Members
// are declared in slot order (slot 7 first).

#include "platform/com/collection.h"
#include "enums.h"

namespace brantel {

using com::ComPtr;
using com::ICollection;

// Declares the abstract registry interface that an implementing class fills in and callers reach
// through numbered slots. Its registry members take a root and a key path on every call, so no
// open key handle passes between calls. The slots follow declaration order, so inserting or moving
// a member shifts those after it away from their numbers.
class _Registry : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{37c4d678-e583-462e-8168-d03f964ce2b5}");
    static constexpr const char *interfaceName = "_Registry";
    static const com::InterfaceInfo &typeInfo();

    virtual bool KeyExist(HKey root, const QString &Key) = 0;                                        // 7
    virtual bool ValueExist(HKey root, const QString &Key, const QString &ValueName) = 0;            // 8
    virtual RegType ValueType(HKey root, const QString &Key, const QString &ValueName) = 0;          // 9
    virtual bool CreateKey(HKey root, const QString &Key) = 0;                                       // 10
    virtual bool DeleteValue(HKey root, const QString &Key, const QString &ValueName) = 0;           // 11
    // The registry type travels apart from the data: it is an argument here, while ReadValue
    // returns only the variant and leaves the type to ValueType.
    virtual bool WriteValue(HKey root, const QString &Key, const QString &ValueName, RegType type,
                            const com::Variant &ValueData) = 0;                                      // 12
    virtual com::Variant ReadValue(HKey root, const QString &Key, const QString &ValueName) = 0;     // 13
    virtual bool DeleteKey(HKey root, const QString &Key) = 0;                                       // 14
    virtual ComPtr<ICollection> ListKey(HKey RootKey, const QString &Key) = 0;                       // 15
    virtual ComPtr<ICollection> ListValue(HKey RootKey, const QString &Key) = 0;                     // 16
    // One root serves both paths, so a rename cannot name a target under another root.
    virtual bool RenameKey(HKey nHKEY, const QString &SourceKey, const QString &TargetKey) = 0;      // 17

protected:
    ~_Registry() = default;
};

} // namespace brantel
