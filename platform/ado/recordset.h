// SPDX-License-Identifier: MIT
#pragma once

#include "interfaces.h"
#include "rowset.h"

namespace ado {

// The fields of a row set, one object per column for the row set's life.
class FieldsObject final : public com::Dispatch<Fields> {
public:
    explicit FieldsObject(std::shared_ptr<RowSet> rows);

    qint32 Count() override;
    com::ComPtr<Field> Item(const com::Variant &Index) override;

private:
    std::shared_ptr<RowSet> m_rows;
    std::vector<com::ComPtr<Field>> m_fields;
};

// What Connection.Execute returns: every row of the command's result, read
// when the command ran; changes to the current row are written back by
// Update, or by MoveNext before it moves.
class Recordset final : public com::Dispatch<_Recordset> {
public:
    explicit Recordset(std::shared_ptr<RowSet> rows);

    com::ComPtr<Fields> fields() override;
    bool EOF_() override;
    void MoveNext() override;
    void Update() override;
    void Close() override;
    qint32 State() override;

private:
    void requireOpen();
    std::shared_ptr<RowSet> m_rows;
    com::ComPtr<Fields> m_fields;
};

} // namespace ado
