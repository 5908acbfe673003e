// SPDX-License-Identifier: MIT
#include "variantorder.h"

#include "log.h"

#include "platform/com/error.h"

namespace brantel {

namespace {

enum class Kind { Empty, Null, Integer, Currency, Real, Text };

Kind kindOf(const com::Variant &v)
{
    using com::VarType;
    switch (v.type()) {
    case VarType::Empty: return Kind::Empty;
    case VarType::Null: return Kind::Null;
    case VarType::Bool:
    case VarType::I2:
    case VarType::I4:
    case VarType::UI4: return Kind::Integer;
    case VarType::Currency: return Kind::Currency;
    case VarType::R8:
    case VarType::Date: return Kind::Real;
    case VarType::String: return Kind::Text;
    default: throw com::Error::fromStatus(com::DISP_E_TYPEMISMATCH, Log::libraryTitle());
    }
}

template <class T>
int order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Both sides numbers. Integers and currency compare exactly as scaled
// integers; a double on either side makes it a comparison of doubles.
int compareNumbers(const com::Variant &a, Kind ka, const com::Variant &b, Kind kb)
{
    if (ka != Kind::Real && kb != Kind::Real)
        return order(a.toCurrency().scaled, b.toCurrency().scaled);
    return order(a.toDouble(), b.toDouble());
}

bool isNumber(Kind k) { return k == Kind::Integer || k == Kind::Currency || k == Kind::Real; }

} // namespace

std::optional<int> compareVariants(const com::Variant &a, const com::Variant &b)
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    if (ka == Kind::Null || kb == Kind::Null)
        return std::nullopt;
    if (ka == Kind::Empty && kb == Kind::Empty)
        return 0;
    if (ka == Kind::Text || kb == Kind::Text) {
        if (isNumber(ka))
            return -1;
        if (isNumber(kb))
            return 1;
        // Text against text, or against Empty as "".
        const int c = a.toText().compare(b.toText(), Qt::CaseSensitive);
        return order(c, 0);
    }
    // Numbers, Empty counting as 0.
    return compareNumbers(a, ka == Kind::Empty ? Kind::Integer : ka, b, kb == Kind::Empty ? Kind::Integer : kb);
}

} // namespace brantel
