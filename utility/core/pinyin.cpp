// SPDX-License-Identifier: MIT
#include "pinyin.h"

#include <algorithm>
#include <array>

namespace brantel {

namespace {

struct Boundary {
    quint16 code;  // GBK code of the first character with this initial
    char letter;
};

// Level-1 characters run in pinyin order; each row is the first character of
// an initial (I, U and V start no syllable).
// clang-format off
constexpr std::array<Boundary, 23> kBoundaries{{
    {0xB0A1, 'A'},   // 啊
    {0xB0C5, 'B'},   // 芭
    {0xB2C1, 'C'},   // 擦
    {0xB4EE, 'D'},   // 搭
    {0xB6EA, 'E'},   // 蛾
    {0xB7A2, 'F'},   // 发
    {0xB8C1, 'G'},   // 噶
    {0xB9FE, 'H'},   // 哈
    {0xBBF7, 'J'},   // 击
    {0xBFA6, 'K'},   // 喀
    {0xC0AC, 'L'},   // 垃
    {0xC2E8, 'M'},   // 妈
    {0xC4C3, 'N'},   // 拿
    {0xC5B6, 'O'},   // 哦
    {0xC5BE, 'P'},   // 啪
    {0xC6DA, 'Q'},   // 期
    {0xC8BB, 'R'},   // 然
    {0xC8F6, 'S'},   // 撒
    {0xCBFA, 'T'},   // 塌
    {0xCDDA, 'W'},   // 挖
    {0xCEF4, 'X'},   // 昔
    {0xD1B9, 'Y'},   // 压
    {0xD4D1, 'Z'},   // 匝
}};
// clang-format on

static_assert(std::is_sorted(kBoundaries.begin(), kBoundaries.end(),
                             [](const Boundary &a, const Boundary &b) { return a.code < b.code; }));

} // namespace

QChar pinyinInitial(quint16 gbkCode)
{
    // The first boundary above the code; the one before it is the code's.
    const auto above = std::upper_bound(kBoundaries.begin(), kBoundaries.end(), gbkCode,
                                        [](quint16 code, const Boundary &b) { return code < b.code; });
    if (above == kBoundaries.begin())
        return QLatin1Char('0');
    return QLatin1Char(std::prev(above)->letter);
}

} // namespace brantel
