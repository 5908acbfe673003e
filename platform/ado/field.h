// SPDX-License-Identifier: MIT
#pragma once

#include "interfaces.h"
#include "rowset.h"

namespace ado {

// One column of the current row. Setting Value keeps the new value until the
// row is written back (Recordset.Update, or moving to the next row).
class FieldObject final : public com::Dispatch<Field> {
public:
    FieldObject(std::shared_ptr<RowSet> rows, size_t column) : m_rows(std::move(rows)), m_column(column) {}

    QString Name() override;
    qint32 Type() override;
    com::Variant Value() override;
    void setValue(const com::Variant &v) override;
    qint32 DefinedSize() override;
    qint32 ActualSize() override;

private:
    const Column &column();
    std::shared_ptr<RowSet> m_rows;
    size_t m_column;
};

} // namespace ado
