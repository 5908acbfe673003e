// libFuzzer entry for the viewer control's DXF path: the bytes are read as a
// DXF file by OGR into a drawing, which is then drawn at its extents, as the
// control does with a file it loads.
//
// Built only with -DSKETRA_FUZZ=ON and clang (see tests/fuzz/CMakeLists.txt).

#include "ddvue/backends/dxfreader.h"
#include "ddvue/view/scenepainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cpl_vsi.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char name[] = "/vsimem/fuzz.dxf";
    // The buffer stays the caller's; GDAL reads it in place.
    VSILFILE *file = VSIFileFromMemBuffer(name, const_cast<GByte *>(data), vsi_l_offset(size), FALSE);
    if (!file)
        return 0;
    VSIFCloseL(file);
    ddvue::DxfRead read = ddvue::readDxf(QByteArray(name), true);
    VSIUnlink(name);
    if (read.drawing && !read.drawing->isEmpty()) {
        static QImage image(160, 120, QImage::Format_RGB32);
        static ddvue::ScenePainter scene;
        ddvue::Viewport view(image.size(), {}, 1);
        view.fit(read.drawing->extents());
        QPainter painter(&image);
        scene.paint(painter, *read.drawing, view);
    }
    return 0;
}
