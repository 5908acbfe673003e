// SPDX-License-Identifier: MIT
#include "nameorder.h"

namespace filenames {

namespace {

// Orders names by folded bytes, then length, then raw bytes; appendFolded uses the same folding,
// so keys built with it sort as nameLess would.
inline unsigned char foldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + ('a' - 'A')) : c;
}

} // namespace

bool nameLess(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const auto *pa = reinterpret_cast<const unsigned char *>(a.data());
    const auto *pb = reinterpret_cast<const unsigned char *>(b.data());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char fa = foldAscii(pa[i]);
        const unsigned char fb = foldAscii(pb[i]);
        // Compared unsigned, so bytes from 0x80 up come after ASCII.
        if (fa != fb)
            return fa < fb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Only names differing in case, or identical, get here: "A" (0x41) goes before "a" (0x61). Two
    // empty names skip memcmp.
    return n > 0 && std::memcmp(pa, pb, size_t(n)) < 0;
}

void appendFolded(std::string &out, QByteArrayView name)
{
    const size_t at = out.size();
    out.append(name.data(), size_t(name.size()));
    // Starts at the old end, leaving earlier names in `out` alone.
    for (size_t i = at; i < out.size(); ++i)
        out[i] = char(foldAscii((unsigned char)out[i]));
}

} // namespace filenames
