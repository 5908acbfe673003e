// SPDX-License-Identifier: MIT
// The standard dialogs in a process without windows (no QApplication): no
// dialog, and the code that says it could not be created.

#include "platform/ui/dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(StandardDialogs, WithoutWindowsNoDialogCanBeCreated)
{
    ui::StandardDialogs dialogs;
    EXPECT_TRUE(dialogs.openFiles({.title = "x"}).files.isEmpty());
    EXPECT_EQ(dialogs.lastError(), ui::dialogerror::CannotCreate);
    EXPECT_TRUE(dialogs.chooseFolder("x", "/").isEmpty());
    EXPECT_FALSE(dialogs.chooseColor(Qt::red).has_value());
    EXPECT_EQ(dialogs.lastError(), ui::dialogerror::CannotCreate);
}

} // namespace
