// SPDX-License-Identifier: MIT
#include "main/browser/thumbnailmaker.h"

namespace sketra {

bool ControlThumbnailMaker::make(const QString &input, const QString &output, int width, int height)
{
    if (!m_control)
        return false;
    std::vector<com::Variant> args{com::Variant(input), com::Variant(output), com::Variant(qint32(width)),
                                   com::Variant(qint32(height)), com::Variant(FormatBmp)};
    com::Variant result;
    com::ExcepInfo excep;
    const com::HRESULT status = m_control->Invoke(thumbnail::dispid::GetThumbNail, com::Method, args, &result, &excep);
    if (!com::succeeded(status))
        return false;
    try {
        return result.isEmpty() || result.toBool();
    } catch (const com::Error &) {
        // An answer that is no yes or no claims no thumbnail. The control's
        // answer is never shown: the page and the preview only read the
        // picture it writes, and a file without one gets its type's icon in
        // the list or a hidden preview pane, as any file the control cannot
        // draw.
        return false;
    }
}

} // namespace sketra
