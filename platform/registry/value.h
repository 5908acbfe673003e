// SPDX-License-Identifier: MIT
#pragma once
// A registry value as the registry keeps it: a type and raw bytes. Texts are
// kept the way the wide Windows API stores them, UTF-16LE with their NUL
// terminator(s), so every text round-trips exactly; what the ANSI API would
// hand out (GBK bytes and their count) is derived on demand.

#include "regtypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace reg {

struct Value {
    Type type = Type::None;
    QByteArray data;

    // The text's UTF-16 units followed by one NUL. A multi-text value is
    // passed as one text with a NUL after each item, so its data ends in two
    // NULs, as the registry functions write it.
    static Value fromString(QStringView text, Type type = Type::Sz);
    static Value fromMultiString(const QStringList &items);
    static Value fromDword(quint32 number);

    // Sz, ExpandSz and MultiSz.
    bool isString() const;
    // The data as UTF-16 with one trailing NUL removed, so that
    // fromString(t).text() == t; embedded NULs stay. Empty for other types.
    QString text() const;
    // The items of a MultiSz value (up to the first empty item).
    QStringList items() const;
    // A Dword (little-endian) or DwordBigEndian value of exactly four bytes.
    std::optional<quint32> dword() const;

    // The data the ANSI API hands out: texts in GBK, NULs included; other
    // types unchanged. ansiSize() is its byte count (a REG_SZ of "图纸A" is 6).
    QByteArray ansiData() const;
    int ansiSize() const;

    bool operator==(const Value &) const = default;
};

} // namespace reg
