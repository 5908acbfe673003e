// SPDX-License-Identifier: MIT
#include "main/browser/paging.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace sketra {

// For 45 entries at 20 a page and page 9 wanted, there are (45 + 19) / 20 = 3 pages, the page
// becomes 3, its first entry is 40 and it holds 5 items.
PageSpan pageSpan(qint32 count, qint32 pageSize, qint32 wanted)
{
    if (count < 1)
        return {};
    // The 64-bit size keeps the rounding up and the product below from overflowing, even for
    // counts near the 32-bit limit.
    const qint64 size = std::max<qint32>(pageSize, 1);
    const qint64 pages = std::min<qint64>((count + size - 1) / size, std::numeric_limits<qint16>::max());
    const qint64 page = std::clamp<qint64>(wanted, 1, pages);
    const qint64 first = (page - 1) * size;
    PageSpan span;
    span.page = qint16(page);
    span.pageCount = qint16(pages);
    span.first = int(first);
    span.items = int(std::min<qint64>(size, count - first));
    return span;
}

namespace {

// One row per case of the rule, tried in order (c = current page, n = count).
struct ButtonRule {
    // The empty case must come first, as its row ignores the page numbers.
    std::function<bool(bool empty, int c, int n)> applies;
    std::optional<bool> backward;
    std::optional<bool> forward;
};

// clang-format off
const ButtonRule buttonRules[] = {
    //  case                                                        first, previous  next, last
    {[](bool e, int, int)     { return e; },                        false,           false},
    {[](bool, int c, int n)   { return c < n && c == 1; },          false,           true},
    {[](bool, int c, int n)   { return c < n && c > 1; },           true,            true},
    {[](bool, int c, int n)   { return c == n && n == 1; },         false,           false},
    {[](bool, int c, int n)   { return c == n && n > 1; },          true,            false},
};
// clang-format on

} // namespace

PageButtons pageButtons(bool empty, qint16 current, qint16 count)
{
    PageButtons state;
    state.pageBox = empty ? QStringLiteral("1") : QString::number(current);
    // The first row that applies decides. When none does, such as a current page beyond the count,
    // both sides stay unset and the buttons keep their state.
    for (const ButtonRule &rule : buttonRules) {
        if (rule.applies(empty, current, count)) {
            state.backward = rule.backward;
            state.forward = rule.forward;
            break;
        }
    }
    return state;
}

} // namespace sketra
