#include "md5digest.h"

#include <QtEndian>

#include <cstring>

namespace brantel {

namespace {

inline std::uint32_t rotl(std::uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (z & (x ^ y)); }
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

template <std::uint32_t (*Fn)(std::uint32_t, std::uint32_t, std::uint32_t)>
inline void step(std::uint32_t &a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                 std::uint32_t t)
{
    a = b + rotl(a + Fn(b, c, d) + x + t, s);
}

} // namespace

void Md5Digest::blocks(const std::uint8_t *p, std::size_t count)
{
    std::uint32_t A = m_state[0], B = m_state[1], C = m_state[2], D = m_state[3];
    for (; count; --count, p += 64) {
        std::uint32_t X[16];
        for (int i = 0; i < 16; ++i)
            X[i] = qFromLittleEndian<std::uint32_t>(p + 4 * i);
        const std::uint32_t a = A, b = B, c = C, d = D;

        // The 64 steps with their sines, shifts and word orders, round by round.
        step<F>(A, B, C, D, X[0], 7, 0xd76aa478);   step<F>(D, A, B, C, X[1], 12, 0xe8c7b756);
        step<F>(C, D, A, B, X[2], 17, 0x242070db);  step<F>(B, C, D, A, X[3], 22, 0xc1bdceee);
        step<F>(A, B, C, D, X[4], 7, 0xf57c0faf);   step<F>(D, A, B, C, X[5], 12, 0x4787c62a);
        step<F>(C, D, A, B, X[6], 17, 0xa8304613);  step<F>(B, C, D, A, X[7], 22, 0xfd469501);
        step<F>(A, B, C, D, X[8], 7, 0x698098d8);   step<F>(D, A, B, C, X[9], 12, 0x8b44f7af);
        step<F>(C, D, A, B, X[10], 17, 0xffff5bb1); step<F>(B, C, D, A, X[11], 22, 0x895cd7be);
        step<F>(A, B, C, D, X[12], 7, 0x6b901122);  step<F>(D, A, B, C, X[13], 12, 0xfd987193);
        step<F>(C, D, A, B, X[14], 17, 0xa679438e); step<F>(B, C, D, A, X[15], 22, 0x49b40821);

        step<G>(A, B, C, D, X[1], 5, 0xf61e2562);   step<G>(D, A, B, C, X[6], 9, 0xc040b340);
        step<G>(C, D, A, B, X[11], 14, 0x265e5a51); step<G>(B, C, D, A, X[0], 20, 0xe9b6c7aa);
        step<G>(A, B, C, D, X[5], 5, 0xd62f105d);   step<G>(D, A, B, C, X[10], 9, 0x02441453);
        step<G>(C, D, A, B, X[15], 14, 0xd8a1e681); step<G>(B, C, D, A, X[4], 20, 0xe7d3fbc8);
        step<G>(A, B, C, D, X[9], 5, 0x21e1cde6);   step<G>(D, A, B, C, X[14], 9, 0xc33707d6);
        step<G>(C, D, A, B, X[3], 14, 0xf4d50d87);  step<G>(B, C, D, A, X[8], 20, 0x455a14ed);
        step<G>(A, B, C, D, X[13], 5, 0xa9e3e905);  step<G>(D, A, B, C, X[2], 9, 0xfcefa3f8);
        step<G>(C, D, A, B, X[7], 14, 0x676f02d9);  step<G>(B, C, D, A, X[12], 20, 0x8d2a4c8a);

        step<H>(A, B, C, D, X[5], 4, 0xfffa3942);   step<H>(D, A, B, C, X[8], 11, 0x8771f681);
        step<H>(C, D, A, B, X[11], 16, 0x6d9d6122); step<H>(B, C, D, A, X[14], 23, 0xfde5380c);
        step<H>(A, B, C, D, X[1], 4, 0xa4beea44);   step<H>(D, A, B, C, X[4], 11, 0x4bdecfa9);
        step<H>(C, D, A, B, X[7], 16, 0xf6bb4b60);  step<H>(B, C, D, A, X[10], 23, 0xbebfbc70);
        step<H>(A, B, C, D, X[13], 4, 0x289b7ec6);  step<H>(D, A, B, C, X[0], 11, 0xeaa127fa);
        step<H>(C, D, A, B, X[3], 16, 0xd4ef3085);  step<H>(B, C, D, A, X[6], 23, 0x04881d05);
        step<H>(A, B, C, D, X[9], 4, 0xd9d4d039);   step<H>(D, A, B, C, X[12], 11, 0xe6db99e5);
        step<H>(C, D, A, B, X[15], 16, 0x1fa27cf8); step<H>(B, C, D, A, X[2], 23, 0xc4ac5665);

        step<I>(A, B, C, D, X[0], 6, 0xf4292244);   step<I>(D, A, B, C, X[7], 10, 0x432aff97);
        step<I>(C, D, A, B, X[14], 15, 0xab9423a7); step<I>(B, C, D, A, X[5], 21, 0xfc93a039);
        step<I>(A, B, C, D, X[12], 6, 0x655b59c3);  step<I>(D, A, B, C, X[3], 10, 0x8f0ccc92);
        step<I>(C, D, A, B, X[10], 15, 0xffeff47d); step<I>(B, C, D, A, X[1], 21, 0x85845dd1);
        step<I>(A, B, C, D, X[8], 6, 0x6fa87e4f);   step<I>(D, A, B, C, X[15], 10, 0xfe2ce6e0);
        step<I>(C, D, A, B, X[6], 15, 0xa3014314);  step<I>(B, C, D, A, X[13], 21, 0x4e0811a1);
        step<I>(A, B, C, D, X[4], 6, 0xf7537e82);   step<I>(D, A, B, C, X[11], 10, 0xbd3af235);
        step<I>(C, D, A, B, X[2], 15, 0x2ad7d2bb);  step<I>(B, C, D, A, X[9], 21, 0xeb86d391);

        A += a;
        B += b;
        C += c;
        D += d;
    }
    m_state[0] = A;
    m_state[1] = B;
    m_state[2] = C;
    m_state[3] = D;
}

void Md5Digest::add(QByteArrayView bytes)
{
    auto p = reinterpret_cast<const std::uint8_t *>(bytes.data());
    std::size_t n = std::size_t(bytes.size());
    m_length += n;
    if (m_pendingSize) {
        const std::size_t take = std::min(n, sizeof m_pending - m_pendingSize);
        std::memcpy(m_pending + m_pendingSize, p, take);
        m_pendingSize += take;
        p += take;
        n -= take;
        if (m_pendingSize < sizeof m_pending)
            return;
        blocks(m_pending, 1);
        m_pendingSize = 0;
    }
    // Whole blocks straight from the caller's bytes, without a copy.
    blocks(p, n / 64);
    p += n / 64 * 64;
    n %= 64;
    std::memcpy(m_pending, p, n);
    m_pendingSize = n;
}

Md5Digest::Bytes Md5Digest::finish()
{
    // A one bit, zeros up to 56 bytes modulo 64, then the length in bits.
    const std::uint64_t bits = m_length * 8;
    std::uint8_t tail[72] = {0x80};
    const std::size_t pad = (m_pendingSize < 56 ? 56 : 120) - m_pendingSize;
    qToLittleEndian(bits, tail + pad);
    add(QByteArrayView(reinterpret_cast<const char *>(tail), qsizetype(pad + 8)));

    Bytes out;
    for (int i = 0; i < 4; ++i)
        qToLittleEndian(m_state[i], out.data() + 4 * i);
    return out;
}

QString Md5Digest::upperHex(const Bytes &digest)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest.data()), 16).toHex().toUpper());
}

QString Md5Digest::of(QByteArrayView bytes)
{
    Md5Digest d;
    d.add(bytes);
    return upperHex(d.finish());
}

} // namespace brantel
