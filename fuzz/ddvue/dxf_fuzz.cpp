// SPDX-License-Identifier: MIT
// The viewer control's DXF path over any bytes: our pass over the groups
// (ASCII, or binary with its lengths checked against the file, and the copy
// it writes for GDAL), OGR's reading of it, and the drawing painted at its
// extents and zoomed in, as the control does with a file it loads.

#include "fuzzapp.h"

#include "ddvue/dxf/dxfprepass.h"
#include "ddvue/dxf/dxfreader.h"
#include "ddvue/view/scenepainter.h"

#include <QImage>
#include <QPainter>

#include <cpl_vsi.h>

#include <cstdlib>

namespace {

constexpr qint64 largestExpansion = 100'000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Texts are measured by the application's fonts. (The other targets
    // reach the shared start through finish(); this one draws by itself.)
    sketra::fuzz::start();
    static const char name[] = "/vsimem/fuzz.dxf";
    // The buffer stays the caller's and is exactly as long as the input: a
    // read past it is a read past the file.
    VSILFILE *file = VSIFileFromMemBuffer(name, const_cast<GByte *>(data), vsi_l_offset(size), FALSE);
    if (!file)
        return 0;
    VSIFCloseL(file);
    // As a converted DWG too: every layer's state is rewritten then.
    const bool converted = size % 2 == 1;
    // A few bytes of arrayed inserts make a drawing of millions of entities
    // that is read whole, only slowly: how fast large drawings are read is
    // the benchmark's business, faults in reading this one's.
    if (ddvue::dxf::prePass(QByteArray(name), converted).expanded > largestExpansion) {
        VSIUnlink(name);
        return 0;
    }
    const ddvue::DxfRead read = ddvue::readDxf(QByteArray(name), converted);
    VSIUnlink(name);
    if (!read.drawing || read.drawing->isEmpty())
        return 0;
    const auto copy = ddvue::Drawing::deserialise(read.drawing->serialise());
    if (!copy || copy->size() != read.drawing->size())
        std::abort(); // a drawing always crosses to another process whole
    static QImage image(160, 120, QImage::Format_RGB32);
    static ddvue::ScenePainter scene;
    ddvue::Viewport view(image.size(), {}, 1);
    view.fit(read.drawing->extents());
    for (const double zoom : {1.0, 8.0}) {
        view.zoom(zoom);
        QPainter painter(&image);
        scene.paint(painter, *read.drawing, view);
    }
    return 0;
}
