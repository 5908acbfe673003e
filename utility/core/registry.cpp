// SPDX-License-Identifier: MIT
// Registry: the type information, keys and values.

#include "registry.h"

#include "platform/com/binding.h"

namespace brantel {

const com::InterfaceInfo &_Registry::typeInfo()
{
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_Registry", _Registry::iid, {
        //                               slot dispatch id  name           parameters
        method<&_Registry::KeyExist>     (7,  0x60030000, "KeyExist",    {"HKey", "Key"}),
        method<&_Registry::ValueExist>   (8,  0x60030001, "ValueExist",  {"HKey", "Key", "ValueName"}),
        method<&_Registry::ValueType>    (9,  0x60030002, "ValueType",   {"HKey", "Key", "ValueName"}),
        method<&_Registry::CreateKey>    (10, 0x60030003, "CreateKey",   {"HKey", "Key"}),
        method<&_Registry::DeleteValue>  (11, 0x60030004, "DeleteValue", {"HKey", "Key", "ValueName"}),
        method<&_Registry::WriteValue>   (12, 0x60030005, "WriteValue",  {"HKey", "Key", "ValueName", "ValueType", "ValueData"}),
        method<&_Registry::ReadValue>    (13, 0x60030006, "ReadValue",   {"HKey", "Key", "ValueName"}),
        method<&_Registry::DeleteKey>    (14, 0x60030007, "DeleteKey",   {"HKey", "Key"}),
        method<&_Registry::ListKey>      (15, 0x60030008, "ListKey",     {"RootKey", "Key"}),
        method<&_Registry::ListValue>    (16, 0x60030009, "ListValue",   {"RootKey", "Key"}),
        method<&_Registry::RenameKey>    (17, 0x6003000a, "RenameKey",   {"nHKEY", "SourceKey", "TargetKey"}),
    }, {}};
    // clang-format on
    return info;
}

namespace {

reg::Root rootOf(HKey key) { return static_cast<reg::Root>(static_cast<quint32>(key)); }

} // namespace

bool isBlankKeyPath(const QString &path)
{
    for (const QChar c : path)
        if (c != u'\\' && !c.isSpace())
            return false;
    return true;
}

Registry::Registry() : Registry(reg::Registry::defaultFolder(), std::make_shared<WritableHivePolicy>()) {}

Registry::Registry(const QString &registryFolder, std::shared_ptr<const BackupRestorePolicy> policy)
    : m_store(registryFolder), m_policy(std::move(policy))
{
}

bool Registry::KeyExist(HKey root, const QString &Key)
{
    return m_store.keyExists(rootOf(root), Key);
}

bool Registry::ValueExist(HKey root, const QString &Key, const QString &ValueName)
{
    return m_store.valueExists(rootOf(root), Key, ValueName);
}

RegType Registry::ValueType(HKey root, const QString &Key, const QString &ValueName)
{
    const std::optional<reg::Value> v = m_store.value(rootOf(root), Key, ValueName);
    return v ? static_cast<RegType>(v->type) : RegType::REG_NONE;
}

bool Registry::CreateKey(HKey root, const QString &Key)
{
    return m_store.createKey(rootOf(root), Key) == reg::status::Success;
}

bool Registry::DeleteValue(HKey root, const QString &Key, const QString &ValueName)
{
    // The question is whether the value is gone, not whether this call removed it.
    m_store.deleteValue(rootOf(root), Key, ValueName);
    return !ValueExist(root, Key, ValueName);
}

bool Registry::WriteValue(HKey root, const QString &Key, const QString &ValueName, RegType type,
                          const com::Variant &ValueData)
{
    // The data is taken before anything is written, so a call that fails on
    // its data, or on a type that is never written, leaves no new key behind.
    reg::Value value;
    switch (type) {
    case RegType::REG_SZ:
    case RegType::REG_EXPAND_SZ:
    case RegType::REG_MULTI_SZ:
        // A multi-text arrives as one text with a NUL after each item.
        value = reg::Value::fromString(ValueData.toText(), static_cast<reg::Type>(type));
        break;
    case RegType::REG_DWORD:
        value = reg::Value::fromDword(quint32(ValueData.toI4()));
        break;
    default:
        return false;
    }
    return m_store.setValue(rootOf(root), Key, ValueName, value) == reg::status::Success;
}

com::Variant Registry::ReadValue(HKey root, const QString &Key, const QString &ValueName)
{
    const std::optional<reg::Value> v = m_store.value(rootOf(root), Key, ValueName);
    if (!v)
        return {};
    const QString whole = QString::fromUtf16(reinterpret_cast<const char16_t *>(v->data.constData()),
                                             v->data.size() / 2);
    switch (v->type) {
    case reg::Type::Sz: {
        const qsizetype nul = whole.indexOf(QChar(0));
        return nul < 0 ? whole : whole.left(nul);
    }
    case reg::Type::MultiSz:
        // Whole: items separated by NULs and ending in its NULs.
        return whole;
    default:
        return {};
    }
}

bool Registry::DeleteKey(HKey root, const QString &Key)
{
    if (isBlankKeyPath(Key))
        return false;
    // A key that cannot be opened is deleted already.
    if (!m_store.keyExists(rootOf(root), Key))
        return true;
    // One change of the hive: the key goes with everything below it, or
    // nothing goes.
    return m_store.deleteTree(rootOf(root), Key) == reg::status::Success;
}

ComPtr<ICollection> Registry::ListKey(HKey RootKey, const QString &Key)
{
    return com::newCollection(m_store.subKeys(rootOf(RootKey), Key));
}

ComPtr<ICollection> Registry::ListValue(HKey RootKey, const QString &Key)
{
    QStringList names = m_store.valueNames(rootOf(RootKey), Key);
    names.removeAll(QString()); // the key's unnamed default value
    return com::newCollection(names);
}

} // namespace brantel
