#pragma once
// Little-endian numbers appended to the bytes of a file being made.

#include <QByteArray>
#include <QtEndian>

namespace sketra::test {

inline void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

inline void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

} // namespace sketra::test
