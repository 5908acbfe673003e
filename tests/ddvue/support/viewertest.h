// SPDX-License-Identifier: MIT
#pragma once
// What the viewer control's tests share: the real DWG helper as the build
// placed it, the fixture drawings, and looking at rendered pictures.

#include "ddvue/backends/dwgconverter.h"
#include "ddvue/load/loadsetup.h"

#include <QImage>
#include <QStringList>

namespace sketra::test::viewer {

// Node from PATH and the helper script in build/bin/dwg2dxf.
ddvue::ConverterSetup realHelper();
// The second converter (libdxfrw) beside it.
ddvue::ConverterSetup secondHelper();
// The reader program in build/bin.
ddvue::ReaderSetup realReader();
// What the control runs, as the build placed it; `converter` in place of
// the first converter.
ddvue::LoadSetup realSetup(ddvue::ConverterSetup converter = realHelper());
// The same with minutes for every step: the limits are the product's rule
// against a hang, and a loaded or sanitized test machine takes longer for
// the real drawings than any user's.
ddvue::LoadSetup patient(ddvue::LoadSetup setup);
// Whether realHelper() can run at all.
bool helperPresent();
// No Node on this machine: scripted helpers cannot run either.
bool nodeMissing();
// A helper that is not there.
ddvue::ConverterSetup missingHelper();
// A Node script written into `folder` as the helper (for helpers that crash,
// hang or talk nonsense).
ddvue::ConverterSetup scriptedHelper(const QString &folder, const QByteArray &script,
                                     const QString &name = QStringLiteral("helper.mjs"));
// A shell script written into `folder` as the reader program (for readers
// that hang, die or talk nonsense); `body` follows "#!/bin/sh".
ddvue::ReaderSetup scriptedReader(const QString &folder, const QString &name, const QByteArray &body);
// The process of that id has ended (and been reaped).
bool processGone(qint64 pid);

// Full paths of the fixture DWG drawings of ../shared/fixtures/dwg (or of
// `folder`); empty when the fixtures are absent.
QStringList fixtureDrawings(const QString &folder = QStringLiteral("dwg"));
// A fixture of the dwg folder by name (or "drawings/NAME"); empty when absent.
QString fixture(const QString &name);

// Pixels that are not white.
int inkPixels(const QImage &image);

} // namespace sketra::test::viewer
