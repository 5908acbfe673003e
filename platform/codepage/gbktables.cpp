// SPDX-License-Identifier: MIT
#include "gbktables.h"

#include <iconv.h>

#include <cstdlib>
#include <memory>

namespace codepage::detail {

namespace {

// One conversion of a complete input; false when iconv rejects it.
bool convert(iconv_t cd, const char *in, size_t inLen, char *out, size_t outCap, size_t *outLen)
{
    // The handle is shared by many conversions, so a call without buffers first puts it back into
    // its initial state; a rejected input cannot influence the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *ip = const_cast<char *>(in);
    char *op = out;
    size_t il = inLen, ol = outCap;
    // Only -1 is a failure; a positive return counts non-reversible conversions and is accepted.
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0)
        return false;
    *outLen = outCap - ol;
    return true;
}

std::unique_ptr<GbkTables> build()
{
    auto t = std::make_unique<GbkTables>();
    // make_unique leaves zeros, and 0 would read as a real code, so both tables start as None.
    // Entries the loops below skip, or iconv rejects, keep that mark.
    for (quint16 &c : t->encode)
        c = None;
    for (char16_t &c : t->decode)
        c = char16_t(None);

    iconv_t enc = iconv_open("CP936", "UTF-16LE");
    iconv_t dec = iconv_open("UTF-16LE", "CP936");
    // Without the code page nothing of the program's texts could be handled
    // correctly; it is part of glibc, so this is a broken installation.
    if (enc == iconv_t(-1) || dec == iconv_t(-1))
        qFatal("codepage: glibc iconv has no CP936 converter");

    char out[8];
    size_t n = 0;
    for (unsigned u = 0; u < 0x10000; ++u) {
        // A lone surrogate is no character, so its entry stays None.
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const char in[2] = {char(u & 0xFF), char(u >> 8)};
        if (!convert(enc, in, 2, out, sizeof out, &n))
            continue;
        // The cast to quint8 comes before widening because a signed char would spread its sign bit
        // over the upper byte. U+4E2D goes in as 2D 4E, comes out as D6 D0 and is stored as
        // 0xD6D0.
        if (n == 1)
            t->encode[u] = quint8(out[0]);
        else if (n == 2)
            t->encode[u] = quint16(quint8(out[0]) << 8 | quint8(out[1]));
    }

    auto decodeOne = [&](const char *in, size_t len) -> char16_t {
        // A character outside the BMP would take four bytes, which one char16_t cannot hold, so it
        // counts as None.
        if (!convert(dec, in, len, out, sizeof out, &n) || n != 2)
            return char16_t(None);
        return char16_t(quint8(out[0]) | quint8(out[1]) << 8);
    };
    for (unsigned b = 0; b < 0x100; ++b) {
        if (isLeadByte(quint8(b)))
            continue;
        const char in[1] = {char(b)};
        t->decode[b] = decodeOne(in, 1);
    }
    // Double-byte indexes start at 0x8140 and so never overlap the single-byte ones, which end at
    // 0xFF.
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (!isTrailByte(quint8(trail)))
                continue;
            const char in[2] = {char(lead), char(trail)};
            t->decode[lead << 8 | trail] = decodeOne(in, 2);
        }
    }
    iconv_close(enc);
    iconv_close(dec);
    return t;
}

} // namespace

const GbkTables &gbkTables()
{
    // A local static is initialised once even when several threads arrive together.
    static const std::unique_ptr<GbkTables> tables = build();
    return *tables;
}

} // namespace codepage::detail
