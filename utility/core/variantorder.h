// SPDX-License-Identifier: MIT
#pragma once
// The order of two automation values, as Basic's comparison operators see
// them when both sides are variants.

#include "platform/com/variant.h"

#include <optional>

namespace brantel {

// Negative, 0 or positive. nullopt when either side is Null (the comparison
// is then neither true nor false). Throws com::Error (type mismatch) for an
// object, an error value or a missing argument.
//
//   numbers (booleans, integers, doubles, currency, dates) compare by value;
//   texts compare by their UTF-16 code units;
//   a number is less than any text;
//   Empty is 0 against a number, "" against a text, and equal to Empty.
std::optional<int> compareVariants(const com::Variant &a, const com::Variant &b);

} // namespace brantel
