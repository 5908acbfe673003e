// SPDX-License-Identifier: MIT
// Math: the type information and the members.

#include "math.h"

#include "errors.h"
#include "variantorder.h"

#include "platform/com/binding.h"

#include <limits>

namespace brantel {

const com::InterfaceInfo &_Math::typeInfo()
{
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_Math", _Math::iid, {
        //                          slot dispatch id  name            parameters
        method<&_Math::Max>         (7,  0x60030000, "Max",          {"FirstValue", "SecondValue"}),
        method<&_Math::Min>         (8,  0x60030001, "Min",          {"FirstValue", "SecondValue"}),
        method<&_Math::Hex2Algorism>(9,  0x60030002, "Hex2Algorism", {"HexNumber"}),
    }, {}};
    // clang-format on
    return info;
}

com::Variant Math::Max(const com::Variant &FirstValue, const com::Variant &SecondValue)
{
    // Equal values, and a comparison with Null, give the second value.
    const std::optional<int> c = compareVariants(FirstValue, SecondValue);
    return c && *c > 0 ? FirstValue : SecondValue;
}

com::Variant Math::Min(const com::Variant &FirstValue, const com::Variant &SecondValue)
{
    const std::optional<int> c = compareVariants(FirstValue, SecondValue);
    return c && *c < 0 ? FirstValue : SecondValue;
}

qint32 Math::Hex2Algorism(const QString &HexNumber)
{
    // Read from the right: "A" to "F" in either case are 10 to 15, a digit its
    // value, anything else 0. A digit worth nothing adds nothing, however far
    // left it stands.
    qint64 total = 0;
    const qsizetype n = HexNumber.size();
    for (qsizetype place = 0; place < n; ++place) {
        const char16_t c = HexNumber[n - 1 - place].unicode();
        int value = 0;
        if (c >= u'0' && c <= u'9')
            value = c - u'0';
        else if (c >= u'A' && c <= u'F')
            value = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            value = c - u'a' + 10;
        if (value == 0)
            continue;
        // 16^8 alone is past the 32-bit range.
        if (place >= 8)
            throw runtimeError(RuntimeError::Overflow);
        total += qint64(value) << (4 * place);
        if (total > std::numeric_limits<qint32>::max())
            throw runtimeError(RuntimeError::Overflow);
    }
    return qint32(total);
}

} // namespace brantel
