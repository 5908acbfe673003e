// SPDX-License-Identifier: MIT
#include "dwg.h"

#include "thumbnail/readers/dib/dib.h"
#include "thumbnail/readers/dwgpreview/dwgpreview.h"
#include "thumbnail/readers/dwgpreview/swapblackwhite.h"

namespace thumbnail::dwg {

ReadResult readThumbnail(const ReadRequest &request)
{
    if (!request.probe.file)
        return {};
    const auto at = dwgpreview::locatePreview(*request.probe.file);
    if (!at)
        return {};
    ReadResult result;
    result.rendered = true;
    if (at->size == 0)
        return result;
    // The preview's rows where the file's first bytes hold them (most of a
    // page's previews lie there), read without a copy: a thumbnail only
    // shrinks them.
    const auto shared = request.probe.file->sharedAt(at->offset, at->size);
    if (!shared)
        return {};
    dib::StoredRows picture = dib::storedRows(shared->bytes, shared->at, at->size);
    result.bottomUp = picture.bottomUp;
    result.image = request.dwgBlackGround ? dwgpreview::swapBlackWhite(picture.image) : std::move(picture.image);
    return result;
}

} // namespace thumbnail::dwg
