#pragma once
// What the viewer control's tests share: the real DWG helper as the build
// placed it, the fixture drawings, and looking at rendered pictures.

#include "ddvue/backends/dwgconverter.h"

#include <QImage>
#include <QStringList>

namespace sketra::test::viewer {

// Node from PATH and the helper script in build/bin/dwg2dxf.
ddvue::ConverterSetup realHelper();
// Whether realHelper() can run at all.
bool helperPresent();
// A helper that is not there.
ddvue::ConverterSetup missingHelper();
// A Node script written into `folder` as the helper (for helpers that crash,
// hang or talk nonsense).
ddvue::ConverterSetup scriptedHelper(const QString &folder, const QByteArray &script);

// Full paths of the fixture DWG drawings; empty when the fixtures are absent.
QStringList fixtureDrawings();
QString fixture(const QString &name);

// Pixels that are not white.
int inkPixels(const QImage &image);

} // namespace sketra::test::viewer
