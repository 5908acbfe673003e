// SPDX-License-Identifier: MIT
#pragma once
// Automation values: what crosses a dispatch call.
//
// Texts are UTF-16 (QString); booleans are -1 and 0; currency is a 64-bit
// integer scaled by 10 000; a date counts days since 1899-12-30 in local time,
// the time of day as the fraction; an OLE colour is 0x00BBGGRR.

#include "unknown.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace com {

class IDispatch;

// The type tags keep the platform's numbers, so dumps read familiar.
enum class VarType : quint16 {
    Empty = 0,
    Null = 1,
    I2 = 2,
    I4 = 3,
    R8 = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Dispatch = 9,
    Error = 10,
    Bool = 11,
    Variant = 12,   // only as a declared parameter or result type
    UI4 = 19,       // OLE colour
    Void = 24,      // only as a declared result type
    Collection = 0x100, // declared type: a collection object of texts
    Bytes = 0x2011, // an array of bytes, as binary database values cross
};

struct Currency {
    qint64 scaled = 0; // value × 10 000
    static Currency fromUnits(qint64 units) { return {units * 10000}; }
    qint64 units() const { return scaled / 10000; }
    double toDouble() const { return double(scaled) / 10000.0; }
    friend bool operator==(Currency, Currency) = default;
};

struct Date {
    double days = 0; // since 1899-12-30 00:00 local time
    static Date fromDateTime(const QDateTime &local);
    QDateTime toDateTime() const; // local time, to the millisecond
    friend bool operator==(Date, Date) = default;
};

struct OleColor {
    quint32 value = 0;
    friend bool operator==(OleColor, OleColor) = default;
};

class Variant {
public:
    Variant() = default;
    Variant(bool b) : m_type(VarType::Bool), m_int(b ? -1 : 0) {}
    Variant(qint16 v) : m_type(VarType::I2), m_int(v) {}
    Variant(qint32 v) : m_type(VarType::I4), m_int(v) {}
    Variant(double v) : m_type(VarType::R8), m_double(v) {}
    Variant(Currency c) : m_type(VarType::Currency), m_int(c.scaled) {}
    Variant(Date d) : m_type(VarType::Date), m_double(d.days) {}
    Variant(OleColor c) : m_type(VarType::UI4), m_int(c.value) {}
    Variant(const QString &s) : m_type(VarType::String), m_text(s) {}
    Variant(const char *s) : Variant(QString::fromUtf8(s)) {}
    explicit Variant(const QByteArray &bytes) : m_type(VarType::Bytes), m_bytes(bytes) {}
    Variant(ComPtr<IDispatch> obj);

    static Variant null() { Variant v; v.m_type = VarType::Null; return v; }
    // An optional argument that the caller left out.
    static Variant missing() { Variant v; v.m_type = VarType::Error; v.m_int = qint32(0x80020004); return v; }
    static Variant error(qint32 scode) { Variant v; v.m_type = VarType::Error; v.m_int = scode; return v; }

    VarType type() const { return m_type; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isMissing() const { return m_type == VarType::Error && m_int == qint32(0x80020004); }
    bool isObject() const { return m_type == VarType::Dispatch; }
    bool isBytes() const { return m_type == VarType::Bytes; }

    // Raw access; the to…() converters below coerce as Basic does.
    qint64 rawInt() const { return m_int; }
    double rawDouble() const { return m_double; }
    const QString &rawText() const { return m_text; }
    const QByteArray &rawBytes() const { return m_bytes; }
    ComPtr<IDispatch> object() const;

    // Conversions; each throws com::Error (type mismatch or overflow) when the
    // value cannot become the asked type.
    bool toBool() const;
    qint16 toI2() const;
    qint32 toI4() const;
    double toDouble() const;
    Currency toCurrency() const;
    Date toDate() const;
    OleColor toColor() const;
    QString toText() const;
    // Collection items as texts (the variant must hold a collection object).
    QStringList toTextList() const;

    friend bool operator==(const Variant &a, const Variant &b);

private:
    VarType m_type = VarType::Empty;
    qint64 m_int = 0;
    double m_double = 0;
    QString m_text;
    QByteArray m_bytes;
    // Held through IUnknown, so this header needs no complete IDispatch.
    ComPtr<IUnknown> m_object;
};

// Name of a declared type, for type information dumps ("BSTR", "long", …).
QString typeName(VarType t);

} // namespace com
