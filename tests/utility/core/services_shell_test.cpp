// SPDX-License-Identifier: MIT
// qxString, Math, Registry, System and Window as a shell meets them: the
// registered library called through comcall.

#include "brantelshell.h"
#include "testenv.h"
#include "toolrun.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using sketra::test::tool;
using sketra::test::ToolRun;

// Runs members of the registered library through the comcall tool and checks the exact text that
// comes back. A call list names a member and then its arguments, a ";" starts the next call, and
// every result is one line, with -1 for true and 0 for false. Failures are run through tool()
// instead, because there the exit code and the error text matter.
class ServicesFromAShell : public sketra::test::BrantelFromAShell {};

TEST_F(ServicesFromAShell, TextsAndNumbers)
{
    EXPECT_EQ(call({"qxString.FirstCharOfChineseSpells", "中国abc"}), "ZGABC\n");
    // The 3 counts bytes, not characters: the text has three characters, but only the first fits
    // whole.
    EXPECT_EQ(call({"qxString.BytesOfString", "图纸A", "3"}), "图\n");
    EXPECT_EQ(call({"Math.Hex2Algorism", "1f"}), "31\n");
    // A run-time error of a member names the library as its source.
    struct Failing {
        QStringList call;
        const char *error;
    };
    // Hex 80000000 is 2147483648, one more than a signed 32-bit number holds, hence the overflow
    // error 6.
    const Failing failing[] = {
        {{"Math.Hex2Algorism", "80000000"}, "error 0x800A0006 BrantelLib: "},
        {{"qxString.BytesOfString", "图纸", "-1"}, "error 0x800A0005 BrantelLib: "},
        {{"File.GetContent", "/no/such/file.txt"}, "error 0x800A0035 BrantelLib: "},
    };
    for (const Failing &f : failing) {
        const ToolRun r = tool("comcall", QStringList{"Brantel.Brantel"} + f.call);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.startsWith(QLatin1String(f.error))) << r.err.toStdString();
    }
}

TEST_F(ServicesFromAShell, RegistryKeysWithinOneCallList)
{
    EXPECT_EQ(call({"Registry.CreateKey", "0x80000001", "Software\\Sketra\\Shell", ";", "Registry.KeyExist",
                    "0x80000001", "Software\\Sketra\\Shell", ";", "Registry.KeyExist", "0x80000001",
                    "Software\\Sketra\\Missing"}),
              "-1\n-1\n0\n");
    // Deleting the parent Software\Sketra takes the Shell key below it along, so the second answer
    // is 0.
    EXPECT_EQ(call({"Registry.DeleteKey", "0x80000001", "Software\\Sketra", ";", "Registry.KeyExist", "0x80000001",
                    "Software\\Sketra\\Shell"}),
              "-1\n0\n");
}

TEST_F(ServicesFromAShell, CommonDialogWithoutADisplay)
{
    // Nothing has failed yet: an empty line.
    EXPECT_EQ(call({"CommonDialog.LastError"}), "\n");
}

TEST_F(ServicesFromAShell, SystemAndWindow)
{
    EXPECT_EQ(call({"System.Platform"}), "2\n");
    QProcess id;
    id.start("id", {"-un"});
    ASSERT_TRUE(id.waitForFinished());
    // Not trimmed: both id and comcall end their output with a line break.
    EXPECT_EQ(call({"System.CurrentUserName"}), QString::fromLocal8Bit(id.readAllStandardOutput()));
    EXPECT_EQ(call({"System.ExitWindows", "0"}), "0\n");
    EXPECT_EQ(call({"System.CreateUser", "sketra-never", "x", "0", ""}), "0\n");
}

} // namespace
