// SPDX-License-Identifier: MIT
#pragma once
// Brantel as a shell meets it: the library registered from a copy of the
// program folder (where it keeps its log) and called through comcall.

#include "programfolder.h"
#include "testenv.h"
#include "toolrun.h"

#include <gtest/gtest.h>

namespace sketra::test {

class BrantelFromAShell : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(tool("regsvr", {"/s", library}).code, 0); }
    void TearDown() override { tool("regsvr", {"/u", "/s", library}); }

    TestDir program;
    const QString library = programFolder(program, {"libbrantel.so"}) + "/libbrantel.so";

    // Calls members of the root object; the printed result.
    QString call(const QStringList &args)
    {
        const ToolRun r = tool("comcall", QStringList{"Brantel.Brantel"} + args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out;
    }
};

} // namespace sketra::test
