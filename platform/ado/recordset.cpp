// SPDX-License-Identifier: MIT
#include "recordset.h"

#include "errors.h"
#include "field.h"

#include "platform/com/binding.h"

namespace ado {

namespace {
// Presents a RowSet to automation callers as a recordset with a collection of fields. The
// recordset and its collection share one RowSet, which holds the position, the pending edits and
// the open flag, so a change made through one object shows in the other. Calls that need data
// check the flag first, and Update and MoveNext hand edits to writeBack().
const QString kSource = QStringLiteral("ADODB.Recordset");
}

const com::InterfaceInfo &Fields::typeInfo()
{
    using com::get;
    // clang-format off
    static const com::InterfaceInfo info{"Fields", Fields::iid, {
        //                   slot dispatch id  name     parameters
        get<&Fields::Count>  (7,  1,           "Count"),
        get<&Fields::Item>   (8,  0,           "Item",  {"Index"}),
    }};
    // clang-format on
    return info;
}

const com::InterfaceInfo &_Recordset::typeInfo()
{
    using com::get;
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_Recordset", _Recordset::iid, {
        //                            slot dispatch id  name
        get<&_Recordset::fields>      (7,  0,          "Fields"),
        get<&_Recordset::EOF_>        (8,  0x3ee,      "EOF"),
        method<&_Recordset::MoveNext> (9,  0x3fb,      "MoveNext"),
        method<&_Recordset::Update>   (10, 0x40c,      "Update"),
        method<&_Recordset::Close>    (11, 0x40e,      "Close"),
        get<&_Recordset::State>       (12, 0x41e,      "State"),
    }};
    // clang-format on
    return info;
}

FieldsObject::FieldsObject(std::shared_ptr<RowSet> rows) : m_rows(std::move(rows))
{
    // Built in column order, so m_fields[c] belongs to columns[c] and Item can use one index for
    // both.
    for (size_t c = 0; c < m_rows->columns.size(); ++c)
        m_fields.push_back(com::ComPtr<Field>(new FieldObject(m_rows, c)));
}

qint32 FieldsObject::Count()
{
    if (!m_rows->open)
        throw error(Failure::ObjectClosed, kSource);
    return qint32(m_fields.size());
}

com::ComPtr<Field> FieldsObject::Item(const com::Variant &Index)
{
    if (!m_rows->open)
        throw error(Failure::ObjectClosed, kSource);
    if (Index.type() == com::VarType::String) {
        // A string is taken as a name even when it holds digits: "2" looks for a column called 2.
        // With duplicate names the first column wins.
        for (size_t c = 0; c < m_rows->columns.size(); ++c)
            if (m_rows->columns[c].name.compare(Index.rawText(), Qt::CaseInsensitive) == 0)
                return m_fields[c];
        throw error(Failure::NoSuchItem, kSource);
    }
    const qint32 i = Index.toI4();
    if (i < 0 || size_t(i) >= m_fields.size())
        throw error(Failure::NoSuchItem, kSource);
    return m_fields[size_t(i)];
}

Recordset::Recordset(std::shared_ptr<RowSet> rows) : m_rows(std::move(rows)), m_fields(new FieldsObject(m_rows)) {}

void Recordset::requireOpen()
{
    if (!m_rows->open)
        throw error(Failure::ObjectClosed, kSource);
}

com::ComPtr<Fields> Recordset::fields()
{
    requireOpen();
    return m_fields;
}

bool Recordset::EOF_()
{
    requireOpen();
    return m_rows->atEnd();
}

// Edits are written before the position moves, because pending belongs to the current row. If
// writeBack throws, current is unchanged and the caller stays on the same row.
void Recordset::MoveNext()
{
    requireOpen();
    if (m_rows->atEnd())
        throw error(Failure::NoCurrentRecord, kSource);
    writeBack(*m_rows, kSource);
    ++m_rows->current;
}

void Recordset::Update()
{
    requireOpen();
    writeBack(*m_rows, kSource);
}

void Recordset::Close()
{
    requireOpen();
    // The flag lives in the shared row set, so a field collection handed out earlier refuses calls
    // from now on too.
    m_rows->open = false;
}

// Has no open check, so that a closed recordset can still be asked for its state.
qint32 Recordset::State()
{
    return m_rows->open ? adStateOpen : adStateClosed;
}

} // namespace ado
