// SPDX-License-Identifier: MIT
#pragma once
// Little-endian numbers appended to the bytes of a file being made, or
// written over bytes already there.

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

inline void set16(QByteArray &b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
inline void set32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

} // namespace sketra::test
