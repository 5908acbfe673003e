// SPDX-License-Identifier: MIT
#include "document.h"

namespace ddvue {

// Holds one load's result, replaced whole, so drawing, preview and counts belong together.
void Document::show(Shown shown)
{
    m_shown = std::move(shown);
}

void Document::clear()
{
    m_shown = Shown();
}

qint64 Document::leftOut() const
{
    return m_shown.convertedLeftOut + (m_shown.drawing ? m_shown.drawing->skipped() : 0);
}

QRectF Document::extents() const
{
    if (m_shown.drawing)
        return m_shown.drawing->extents();
    // Reached only without a drawing, which takes precedence over a preview.
    if (!m_shown.preview.isNull())
        return QRectF(0, 0, m_shown.preview.width(), m_shown.preview.height());
    return {};
}

} // namespace ddvue
