// SPDX-License-Identifier: MIT
// A library loaded when first needed: every listed function found, or no
// table at all, so a caller never calls through a pointer that is missing.

#include "platform/dynamic/functiontable.h"

#include <unistd.h>

#include <gtest/gtest.h>

// Declared only: no library has it, so a table that lists it is refused.
extern "C" int sketraNoLibraryHasThisFunction();

namespace {

#define PRESENT_FUNCTIONS(X) X(getpid) X(getppid)
SKETRA_FUNCTION_TABLE(Present, PRESENT_FUNCTIONS)

#define ONE_MISSING_FUNCTIONS(X) X(getpid) X(sketraNoLibraryHasThisFunction)
SKETRA_FUNCTION_TABLE(OneMissing, ONE_MISSING_FUNCTIONS)

SKETRA_FUNCTION_TABLE(NoLibrary, PRESENT_FUNCTIONS)

TEST(FunctionTable, EveryFunctionIsFoundOrThereIsNoTable)
{
    const Present *present = dynamic::load<Present>("libc.so.6");
    ASSERT_TRUE(present);
    EXPECT_EQ(present->getpid(), ::getpid());
    EXPECT_EQ(present->getppid(), ::getppid());

    EXPECT_EQ(dynamic::load<OneMissing>("libc.so.6"), nullptr);
    EXPECT_EQ(dynamic::load<NoLibrary>("libsketra-no-such-library.so.1"), nullptr);
}

} // namespace
