// SPDX-License-Identifier: MIT
#pragma once
// Pinyin initials of Chinese characters, read off the order of the GB2312
// level-1 characters, which GBK sorts by pronunciation.

#include <QChar>
#include <QtGlobal>

namespace brantel {

// The initial letter for a double-byte GBK code (bit 15 set): "0" below the
// first level-1 character, otherwise the letter of the last boundary at or
// below the code, so that everything from the last boundary on gives "Z".
QChar pinyinInitial(quint16 gbkCode);

} // namespace brantel
