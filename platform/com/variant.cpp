// SPDX-License-Identifier: MIT
#include "variant.h"

#include "collection.h"
#include "dispatch.h"
#include "error.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

namespace com {

namespace {

const QDate kEpoch(1899, 12, 30);

// These three do not return, so a case in the switches below can end with a call to one and needs
// no break.
[[noreturn]] void mismatch() { throw Error::fromStatus(DISP_E_TYPEMISMATCH); }
[[noreturn]] void overflow() { throw Error::fromStatus(DISP_E_OVERFLOW); }
[[noreturn]] void nullUse() { throw Error::basic(94, QStringLiteral("Invalid use of Null")); }

// Basic rounds halves to even when a fraction becomes an integer.
qint64 roundToInteger(double v, double lo, double hi)
{
    // NaN has to be caught here, because both range comparisons below are false for it.
    if (!std::isfinite(v))
        overflow();
    const double r = std::nearbyint(v); // default rounding mode: to nearest, ties to even
    // The range is tested after rounding: for a short, 32767.4 becomes 32767 and passes, while
    // 32767.5 ties to the even 32768 and overflows.
    if (r < lo || r > hi)
        overflow();
    return qint64(r);
}

// Integer text: decimal, or hexadecimal written 0x… or &H… (taken as a
// 32-bit pattern, so 0x80000001 is the HKEY value it names).
std::optional<qint64> parseInteger(QStringView t)
{
    t = t.trimmed();
    bool ok = false;
    if (t.startsWith(u"0x", Qt::CaseInsensitive) || t.startsWith(u"&h", Qt::CaseInsensitive)) {
        const quint64 v = t.mid(2).toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFull)
            return std::nullopt;
        // Going through qint32 extends the sign, so 0xFFFFFFFF gives -1 and 0x80000001 gives
        // -2147483647, both within toI4's range.
        return qint64(qint32(quint32(v)));
    }
    const qint64 v = t.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

std::optional<double> parseNumber(QStringView t)
{
    // Integers go first so that the hexadecimal forms work here too; decimal digits too long for
    // 64 bits fall through to the double.
    if (auto i = parseInteger(t))
        return double(*i);
    bool ok = false;
    const double d = t.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace

Date Date::fromDateTime(const QDateTime &local)
{
    // The day count is in local time, so a value in UTC or with an offset is moved there before
    // its date and time are split.
    const QDateTime dt = local.toLocalTime();
    const qint64 days = kEpoch.daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // The platform's dates before the epoch keep a positive time of day.
    return Date{days >= 0 ? double(days) + frac : double(days) - frac};
}

QDateTime Date::toDateTime() const
{
    // Truncation undoes the signed form: -1.25 splits into day -1 and 0.25, which is 1899-12-29
    // 06:00. Rounding down would give day -2 instead.
    const double whole = std::trunc(days);
    const double frac = std::fabs(days - whole);
    qint64 ms = std::llround(frac * 86400000.0);
    QDate d = kEpoch.addDays(qint64(whole));
    // Rounding to milliseconds can reach a full day, which QTime cannot hold, so it carries over
    // to midnight of the next date.
    if (ms >= 86400000) {
        d = d.addDays(1);
        ms -= 86400000;
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// The member takes its own reference; the one in obj goes when the parameter is destroyed.
Variant::Variant(ComPtr<IDispatch> obj) : m_type(VarType::Dispatch), m_object(static_cast<IUnknown *>(obj.get())) {}

ComPtr<IDispatch> Variant::object() const
{
    // The downcast holds because only the IDispatch constructor fills m_object; for other types
    // the result is an empty pointer.
    return ComPtr<IDispatch>(static_cast<IDispatch *>(m_object.get()));
}

bool Variant::toBool() const
{
    switch (m_type) {
    case VarType::Empty: return false;
    case VarType::Null: nullUse();
    case VarType::Bool:
    case VarType::I2:
    case VarType::I4:
    case VarType::UI4:
    case VarType::Currency: return m_int != 0;
    case VarType::R8:
    case VarType::Date: return m_double != 0;
    case VarType::String: {
        if (m_text.compare(u"True", Qt::CaseInsensitive) == 0 || m_text.trimmed() == u"-1")
            return true;
        if (m_text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        if (auto d = parseNumber(m_text))
            return *d != 0;
        mismatch();
    }
    default: mismatch();
    }
}

qint32 Variant::toI4() const
{
    switch (m_type) {
    case VarType::Empty: return 0;
    case VarType::Null: nullUse();
    case VarType::Bool:
    case VarType::I2:
    case VarType::I4: return qint32(m_int);
    case VarType::UI4: return qint32(quint32(m_int)); // a colour keeps its bits
    // Halves go to the even number: a scaled 25000 is 2.5 and gives 2, 35000 is 3.5 and gives 4.
    case VarType::Currency: return qint32(roundToInteger(m_int / 10000.0, INT32_MIN, INT32_MAX));
    case VarType::R8:
    case VarType::Date: return qint32(roundToInteger(m_double, INT32_MIN, INT32_MAX));
    case VarType::String: {
        // Integer text too large for 32 bits overflows here, before the fractional reading is
        // tried; "2.5" is no integer, so it goes on and rounds to 2.
        if (auto i = parseInteger(m_text)) {
            if (*i < INT32_MIN || *i > INT32_MAX)
                overflow();
            return qint32(*i);
        }
        if (auto d = parseNumber(m_text))
            return qint32(roundToInteger(*d, INT32_MIN, INT32_MAX));
        if (m_text.compare(u"True", Qt::CaseInsensitive) == 0)
            return -1;
        if (m_text.compare(u"False", Qt::CaseInsensitive) == 0)
            return 0;
        mismatch();
    }
    default: mismatch();
    }
}

qint16 Variant::toI2() const
{
    // Reals are rounded once, straight against the short's range. The other types pass through
    // toI4 and are then checked, so a colour of 0xFFFFFFFF arrives as -1 and fits.
    if (m_type == VarType::R8 || m_type == VarType::Date)
        return qint16(roundToInteger(m_double, INT16_MIN, INT16_MAX));
    const qint32 v = toI4();
    if (v < INT16_MIN || v > INT16_MAX)
        overflow();
    return qint16(v);
}

double Variant::toDouble() const
{
    switch (m_type) {
    case VarType::Empty: return 0;
    case VarType::Null: nullUse();
    case VarType::Bool:
    case VarType::I2:
    case VarType::I4: return double(m_int);
    case VarType::UI4: return double(quint32(m_int));
    case VarType::Currency: return m_int / 10000.0;
    case VarType::R8:
    case VarType::Date: return m_double;
    case VarType::String:
        if (auto d = parseNumber(m_text))
            return *d;
        mismatch();
    default: mismatch();
    }
}

Currency Variant::toCurrency() const
{
    constexpr double limit = 922337203685477.5807;
    switch (m_type) {
    case VarType::Currency: return Currency{m_int};
    case VarType::String: {
        // Exact for integers such as the byte counts callers pass.
        if (auto i = parseInteger(m_text)) {
            // The whole part of the limit is the largest unit count that can still be multiplied
            // by 10 000 within 64 bits.
            if (*i > qint64(limit) || *i < -qint64(limit))
                overflow();
            return Currency::fromUnits(*i);
        }
        // Text such as "1.5" is read as a double below, like the remaining types, and becomes a
        // scaled 15000.
        [[fallthrough]];
    }
    default: {
        const double d = toDouble();
        if (!std::isfinite(d) || std::fabs(d) > limit)
            overflow();
        // Keeps four decimal places: 1.23456 becomes 12345.6 and is stored as 12346.
        return Currency{qint64(std::nearbyint(d * 10000.0))};
    }
    }
}

Date Variant::toDate() const
{
    switch (m_type) {
    case VarType::Date:
    case VarType::R8: return Date{m_double};
    case VarType::String: {
        // Each format must match the whole trimmed text; those without a time give midnight.
        for (const char *format : {"yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy/M/d H:mm:ss", "yyyy/M/d"}) {
            const QDateTime dt = QDateTime::fromString(m_text.trimmed(), QString::fromLatin1(format));
            if (dt.isValid())
                return Date::fromDateTime(dt);
        }
        const QDateTime iso = QDateTime::fromString(m_text.trimmed(), Qt::ISODate);
        if (iso.isValid())
            return Date::fromDateTime(iso);
        // Text that is no date but a number counts as days since the epoch: "2.5" is 1900-01-01
        // 12:00.
        if (auto d = parseNumber(m_text))
            return Date{*d};
        mismatch();
    }
    default: return Date{toDouble()};
    }
}

OleColor Variant::toColor() const
{
    // The detour through a signed number keeps the bits: 0x80000005 turns negative in toI4 and the
    // cast back restores it.
    return OleColor{quint32(toI4())};
}

QString Variant::toText() const
{
    switch (m_type) {
    case VarType::Empty: return {};
    case VarType::Null: nullUse();
    case VarType::Bool: return m_int ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::I2:
    case VarType::I4: return QString::number(m_int);
    case VarType::UI4: return QString::number(quint32(m_int));
    // Fifteen digits hide binary rounding noise, so the sum of 0.1 and 0.2 reads 0.3.
    case VarType::R8: return QString::number(m_double, 'g', 15);
    case VarType::Currency: {
        QString s = QString::number(m_int / 10000) ;
        const qint64 frac = std::llabs(m_int % 10000);
        // The whole part of an amount between -1 and 0 is plain 0 and loses the sign: -5000 would
        // read 0.5 without this, and reads -0.5 with it.
        if (m_int < 0 && m_int / 10000 == 0)
            s.prepend(u'-');
        if (frac) {
            // Padding to four digits keeps the leading zeros of the fraction: 10050 leaves 50,
            // padded to 0050, trimmed to 005, and gives 1.005.
            QString f = QString::number(frac).rightJustified(4, u'0');
            while (f.endsWith(u'0'))
                f.chop(1);
            s += u'.' + f;
        }
        return s;
    }
    // The first format tried in toDate reads this text back; milliseconds are dropped.
    case VarType::Date: return Date{m_double}.toDateTime().toString(QStringLiteral("yyyy-MM-dd H:mm:ss"));
    case VarType::String: return m_text;
    default: mismatch();
    }
}

QStringList Variant::toTextList() const
{
    if (!isObject() || !m_object)
        mismatch();
    // This pointer holds its own reference, so the collection stays alive while its texts are
    // read.
    ComPtr<ICollection> c = object().as<ICollection>();
    if (!c)
        mismatch();
    return texts(c.get());
}

bool operator==(const Variant &a, const Variant &b)
{
    // The tags must agree too, so a long 1 differs from a double 1.0. Objects are equal only when
    // they are the same pointer.
    return a.m_type == b.m_type && a.m_int == b.m_int && a.m_double == b.m_double && a.m_text == b.m_text
        && a.m_bytes == b.m_bytes && a.m_object == b.m_object;
}

QString typeName(VarType t)
{
    switch (t) {
    case VarType::Empty: return QStringLiteral("EMPTY");
    case VarType::Null: return QStringLiteral("NULL");
    case VarType::I2: return QStringLiteral("short");
    case VarType::I4: return QStringLiteral("long");
    case VarType::R8: return QStringLiteral("double");
    case VarType::Currency: return QStringLiteral("CURRENCY");
    case VarType::Date: return QStringLiteral("DATE");
    case VarType::String: return QStringLiteral("BSTR");
    case VarType::Dispatch: return QStringLiteral("IDispatch*");
    case VarType::Error: return QStringLiteral("SCODE");
    case VarType::Bool: return QStringLiteral("VARIANT_BOOL");
    case VarType::Variant: return QStringLiteral("VARIANT");
    case VarType::UI4: return QStringLiteral("OLE_COLOR");
    case VarType::Void: return QStringLiteral("void");
    case VarType::Collection: return QStringLiteral("Collection*");
    case VarType::Bytes: return QStringLiteral("SAFEARRAY(unsigned char)");
    }
    return QStringLiteral("?");
}

} // namespace com
