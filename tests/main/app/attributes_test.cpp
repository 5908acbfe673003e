// SPDX-License-Identifier: MIT
// The eleven catalogue attributes: the captions by column and the two
// orders the lists and the clipboard take them in.

#include "main/app/attributes.h"

#include "testenv.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace sketra {
namespace {

QStringList captions(const std::array<int, AttributeCount> &order)
{
    QStringList out;
    for (int number : order)
        out << captionOf(number);
    return out;
}

TEST(Attributes, ListsShowDisciplineSecondAndTheClipboardKeepsTheDateLast)
{
    EXPECT_EQ(AttributeListOrder, (std::array<int, AttributeCount>{1, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(AttributeClipboardOrder, (std::array<int, AttributeCount>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 9}));
    EXPECT_EQ(captions(AttributeListOrder),
              QStringList({"设计", "专业", "校对", "审核", "审定", "工号", "图号", "工程名称", "设计阶段", "出图日期",
                           "描述"}));
    EXPECT_EQ(captionOf(IssueDateAttribute), "出图日期");
    EXPECT_EQ(captionOf(DescriptionAttribute), "描述");
}

} // namespace
} // namespace sketra
