// SPDX-License-Identifier: MIT
#pragma once
// The MD5 message digest, fed in pieces of any size: Qt's implementation
// behind the utility library's own small interface.

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>

#include <array>
#include <cstdint>

namespace brantel {

class Md5Digest {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    void add(QByteArrayView bytes);
    // The 16 digest bytes of everything added. The object is spent.
    Bytes finish();

    // The digest as 32 upper-case hexadecimal digits.
    static QString upperHex(const Bytes &digest);
    // One call for a whole message.
    static QString of(QByteArrayView bytes);

private:
    QCryptographicHash m_hash{QCryptographicHash::Md5};
};

} // namespace brantel
