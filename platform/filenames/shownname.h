// SPDX-License-Identifier: MIT
#pragma once
// How a file name is shown to the user.
//
// Names are kept as the kernel's bytes (filenames.h); most are UTF-8, but
// names copied from Chinese Windows shares and old disks arrive as GBK
// bytes, the code page the users' other programs wrote them in. Each
// component of a name or path is shown
//   - as it is when its bytes are UTF-8, unless they are GBK that happens
//     to be UTF-8 as well: a reading without any three-byte character that
//     holds what no UTF-8 name holds (a combining mark on an accented
//     letter, letters of two scripts side by side) while its GBK reading is
//     Chinese throughout is shown as that Chinese (暖通, not "ů" and a mark),
//   - else decoded as GBK when its bytes are GBK throughout,
//   - else with every byte that is not UTF-8 written "\xB2", so that the
//     user sees that a byte is there and which (never U+FFFD, which a
//     valid name may hold itself).
// A text without such bytes comes back unchanged, so showing a shown text
// again changes nothing.
//
// This is the one rule: the tree, the lists, the search results, dialogs,
// captions and messages all show names through it, so a name reads the
// same wherever it appears. What is shown is only for the eye: they keep
// the name itself (its path) to reach the file.

#include <QString>
#include <QStringView>

namespace filenames {

// A name, or a path whose components are each shown by the rule above.
QString shownText(QStringView name);

// A new name made of a text of the program's and an existing name ("复件 "
// and a file's name): the text is written in the code page the name reads
// in, so that the new name reads as one name by the rule above. Beside a
// name shown decoded as GBK the text goes in as GBK bytes (as the system
// that named the file would have written it); beside any other name it
// goes in as it is. Read as one whole GBK component, UTF-8 bytes of the
// program's text would show as other characters.
QString prefixedName(QStringView prefix, QStringView name);

} // namespace filenames
