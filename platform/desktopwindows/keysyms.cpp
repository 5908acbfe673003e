// SPDX-License-Identifier: MIT
#include "keysyms.h"

#include <QChar>

namespace desktopwin {

// Turns text into the keysyms that type it, all or nothing: one character without a key discards
// the list.
std::optional<std::vector<Keysym>> keysymsOf(QStringView text)
{
    std::vector<Keysym> keys;
    keys.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // U+1F600 arrives as the units D83D DE00 and must give one key, 0x0101F600, not two.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c))
            return std::nullopt;
        // Each continue moves on to the next character, past the control character test below that
        // would refuse these codes.
        switch (c) {
        case u'\r':
        case u'\n': keys.push_back(KeyReturn); continue;
        case 0x1b: keys.push_back(KeyEscape); continue;
        case u'\t': keys.push_back(KeyTab); continue;
        case u'\b': keys.push_back(KeyBackspace); continue;
        default: break;
        }
        if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029)
            return std::nullopt;
        // U+00E9 stays 0xE9, while U+20AC becomes 0x010020AC.
        keys.push_back(c <= 0xff ? Keysym(c) : 0x01000000u + Keysym(c));
    }
    return keys;
}

Keysym otherCase(Keysym k)
{
    // Only ASCII letters have another case here; 0xE9 gives NoKeysym.
    if (k >= 'a' && k <= 'z')
        return k - 'a' + 'A';
    if (k >= 'A' && k <= 'Z')
        return k - 'A' + 'a';
    return NoKeysym;
}

} // namespace desktopwin
