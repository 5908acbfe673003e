// SPDX-License-Identifier: MIT
#pragma once
// How a file name is shown to the user.
//
// Names are kept as the kernel's bytes (filenames.h); most are UTF-8, but
// names copied from Chinese Windows shares and old disks arrive as GBK
// bytes, the code page the users' other programs wrote them in. Each
// component of a name or path is shown
//   - as it is when its bytes are UTF-8,
//   - else decoded as GBK when its bytes are GBK throughout,
//   - else with every byte that is not UTF-8 written "\xB2", so that the
//     user sees that a byte is there and which (never U+FFFD, which a
//     valid name may hold itself).
// A text without such bytes comes back unchanged, so showing a shown text
// again changes nothing.
//
// What is shown is only for the eye: lists, trees, dialogs and messages
// keep the name itself (its path) to reach the file.

#include <QString>
#include <QStringView>

namespace filenames {

// A name, or a path whose components are each shown by the rule above.
QString shownText(QStringView name);

} // namespace filenames
