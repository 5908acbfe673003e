// SPDX-License-Identifier: MIT
#pragma once
// The eleven title-block attributes of a catalogue record, held in the
// columns F1 to F11 of the table dwc: their captions, the lists' column keys
// and the two orders in which they are shown and copied. Every list, dialog
// and clipboard of attributes is made from this one table.

#include <QString>

#include <array>

namespace sketra {

struct CatalogueAttribute {
    int number;             // the column F<number>
    const char16_t *caption;
    const char *listKey;    // the key of its column in the file lists
    int listPosition;       // its place in the lists and in the properties dialog
    int clipboardPosition;  // its place on the attribute clipboard
};

inline constexpr int AttributeCount = 11;
inline constexpr int IssueDateAttribute = 9;     // a date, stored as "yyyy-MM-dd"
inline constexpr int DescriptionAttribute = 10;  // the one of several lines

// clang-format off
inline constexpr CatalogueAttribute CatalogueAttributes[AttributeCount] = {
    // number  caption       list key        list  clipboard
    {1,        u"设计",       "fSheji",       0,    0},
    {2,        u"校对",       "fJiaodui",     2,    1},
    {3,        u"审核",       "fShenhe",      3,    2},
    {4,        u"审定",       "fShending",    4,    3},
    {5,        u"工号",       "fGonghao",     5,    4},
    {6,        u"图号",       "fTuhao",       6,    5},
    {7,        u"工程名称",   "fMingcheng",   7,    6},
    {8,        u"设计阶段",   "fJieduan",     8,    7},
    {9,        u"出图日期",   "fChutu",       9,    10},
    {10,       u"描述",       "fMiaoshu",     10,   8},
    {11,       u"专业",       "fZhuanye",     1,    9},
};
// clang-format on

namespace detail {

// The attribute numbers sorted by one of the two positions; empty entries
// (0) where the positions are no permutation.
constexpr std::array<int, AttributeCount> orderBy(int CatalogueAttribute::*position)
{
    std::array<int, AttributeCount> order{};
    for (const CatalogueAttribute &a : CatalogueAttributes) {
        const int at = a.*position;
        if (at >= 0 && at < AttributeCount && order[size_t(at)] == 0)
            order[size_t(at)] = a.number;
    }
    return order;
}

constexpr bool wellFormed()
{
    for (int i = 0; i < AttributeCount; ++i) {
        if (CatalogueAttributes[i].number != i + 1)
            return false;
    }
    for (int CatalogueAttribute::*position : {&CatalogueAttribute::listPosition, &CatalogueAttribute::clipboardPosition})
        for (int n : orderBy(position))
            if (n == 0)
                return false;
    return true;
}
static_assert(wellFormed(), "one row per attribute in number order; each order places every attribute once");

} // namespace detail

// The attribute numbers in list order: F1, F11, F2 … F10.
inline constexpr std::array<int, AttributeCount> AttributeListOrder =
    detail::orderBy(&CatalogueAttribute::listPosition);
// The attribute numbers in clipboard order: F1 … F8, F10, F11, F9.
inline constexpr std::array<int, AttributeCount> AttributeClipboardOrder =
    detail::orderBy(&CatalogueAttribute::clipboardPosition);

// The attribute F<number>, 1 … 11.
constexpr const CatalogueAttribute &attribute(int number)
{
    return CatalogueAttributes[number - 1];
}

inline QString captionOf(int number)
{
    return QString::fromUtf16(attribute(number).caption);
}

} // namespace sketra
