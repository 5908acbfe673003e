#pragma once
// The MD5 message digest of RFC 1321, fed in pieces of any size.

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace brantel {

class Md5Digest {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    void add(QByteArrayView bytes);
    // Pads, appends the length and gives the 16 digest bytes: the state words
    // A, B, C, D, each least significant byte first. The object is spent.
    Bytes finish();

    // The digest as 32 upper-case hexadecimal digits.
    static QString upperHex(const Bytes &digest);
    // One call for a whole message.
    static QString of(QByteArrayView bytes);

private:
    void blocks(const std::uint8_t *data, std::size_t count);

    std::uint32_t m_state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::uint64_t m_length = 0; // bytes so far
    std::uint8_t m_pending[64] = {};
    std::size_t m_pendingSize = 0;
};

} // namespace brantel
