// SPDX-License-Identifier: MIT
#include "field.h"

#include "errors.h"

#include "platform/com/binding.h"

namespace ado {

namespace {
const QString kSource = QStringLiteral("ADODB.Field");
}

const com::InterfaceInfo &Field::typeInfo()
{
    using com::get;
    using com::put;
    // clang-format off
    static const com::InterfaceInfo info{"Field", Field::iid, {
        //                            slot dispatch id  name
        get<&Field::Name>             (7,  0x4b0,      "Name"),
        get<&Field::Type>             (8,  0x4b2,      "Type"),
        get<&Field::Value>            (9,  0,          "Value"),
        put<&Field::setValue>         (10, 0,          "Value", {"Value"}),
        get<&Field::DefinedSize>      (11, 0x4b3,      "DefinedSize"),
        get<&Field::ActualSize>       (12, 0x4af,      "ActualSize"),
    }};
    // clang-format on
    return info;
}

const Column &FieldObject::column()
{
    if (!m_rows->open)
        throw error(Failure::ObjectClosed, kSource);
    return m_rows->columns[m_column];
}

QString FieldObject::Name()
{
    return column().name;
}

qint32 FieldObject::Type()
{
    return column().type.dataType;
}

qint32 FieldObject::DefinedSize()
{
    return column().size;
}

com::Variant FieldObject::Value()
{
    column();
    if (m_rows->atEnd())
        throw error(Failure::NoCurrentRecord, kSource);
    if (const auto &p = m_rows->pending[m_column])
        return *p;
    return m_rows->rows[m_rows->current][m_column];
}

void FieldObject::setValue(const com::Variant &v)
{
    const Column &c = column();
    if (m_rows->atEnd())
        throw error(Failure::NoCurrentRecord, kSource);
    com::Variant value = com::Variant::null();
    if (!v.isNull() && !v.isEmpty()) {
        // The value becomes what the column holds, as the column's own
        // conversions would make it.
        switch (c.type.kind) {
        case ValueKind::Binary:
            if (!v.isBytes())
                throw error(Failure::WrongValueType, kSource);
            value = v;
            break;
        case ValueKind::Text: value = com::Variant(v.toText()); break;
        case ValueKind::Integer: value = com::Variant(v.toI4()); break;
        case ValueKind::Boolean: value = com::Variant(v.toBool()); break;
        case ValueKind::BigInteger:
        case ValueKind::Real: value = com::Variant(v.toDouble()); break;
        case ValueKind::Timestamp:
        case ValueKind::Time: value = com::Variant(v.toDate()); break;
        }
    }
    m_rows->pending[m_column] = value;
}

qint32 FieldObject::ActualSize()
{
    const com::Variant v = Value();
    if (v.isBytes())
        return qint32(v.rawBytes().size());
    if (v.isNull())
        return 0;
    if (v.type() == com::VarType::String)
        return qint32(v.rawText().toUtf8().size());
    return DefinedSize();
}

} // namespace ado
