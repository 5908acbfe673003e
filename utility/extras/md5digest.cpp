// SPDX-License-Identifier: MIT
#include "md5digest.h"

#include <algorithm>

namespace brantel {

// Pieces go straight into one running Qt hash, so a message split over several calls digests the
// same as one passed whole.
void Md5Digest::add(QByteArrayView bytes)
{
    m_hash.addData(bytes);
}

Md5Digest::Bytes Md5Digest::finish()
{
    const QByteArrayView result = m_hash.resultView();
    Bytes out{};
    // The view points into m_hash's own storage, so the bytes are copied out.
    std::copy_n(reinterpret_cast<const std::uint8_t *>(result.data()), std::min<qsizetype>(result.size(), 16),
                out.begin());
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
