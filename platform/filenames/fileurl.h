// SPDX-License-Identifier: MIT
#pragma once
// file: URLs that keep a name's bytes.
//
// QUrl::fromLocalFile and QUrl::toLocalFile go through UTF-8 text: a name
// whose bytes are not UTF-8 (GBK) comes out with U+FFFD and so names
// another file, or none. A URL made here percent-encodes the kernel's bytes
// themselves ("%B2%E2"), which QUrl keeps as they are through resolving
// and copying; nameOfUrl() reads them back.

#include <QString>
#include <QStringView>
#include <QUrl>

namespace filenames {

// The file: URL of the name (absolute), its bytes percent-encoded; an
// invalid URL when the text can name no file.
QUrl fileUrl(QStringView name);

// The name a file: URL stands for (filenames.h's text of its bytes); empty
// for a URL that names no local file.
QString nameOfUrl(const QUrl &url);

} // namespace filenames
