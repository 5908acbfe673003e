// SPDX-License-Identifier: MIT
// MD5, Calendar, IIS and Network as a shell meets them: the registered
// library called through comcall, and its type library as --dump prints it.

#include "brantelshell.h"
#include "testenv.h"
#include "toolrun.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using sketra::test::TestDir;
using sketra::test::ToolRun;

using sketra::test::tool;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ExtrasFromAShell : public sketra::test::BrantelFromAShell {};

TEST_F(ExtrasFromAShell, DigestsDatesNamesAndSites)
{
    EXPECT_EQ(call({"MD5.FromString", "abc"}), "900150983CD24FB0D6963F7D28E17F72\n");
    TestDir dir;
    // The file holds the same three bytes as the string above, so both ways must give the same
    // digest.
    EXPECT_EQ(call({"MD5.FromFile", dir.write("a.txt", "abc")}), "900150983CD24FB0D6963F7D28E17F72\n");
    // One comcall run makes several calls, separated by ";", and prints one line for each. 1900 is
    // divisible by 100 but not by 400, so LeapYear prints 0.
    EXPECT_EQ(call({"Calendar.Sun2Moon", "2006-08-24", ";", "Calendar.Sun2Moon", "2006-12-27", "6", ";",
                    "Calendar.LeapYear", "1900", ";", "Calendar.PartOfDay", "2006-12-27 17:00:00", "1"}),
              "丙戌年(狗)闰七月初一\n十一月初八\n0\nEvening\n");
    EXPECT_EQ(call({"Network.ComputerName2IP", "localhost"}), "127.0.0.1\n");
    // Without an FTP service the answers are 0 and 16, the number of NoFTPService, yet both
    // folders are made.
    EXPECT_EQ(call({"IIS.FTPServiceInstalled", ";", "IIS.CreateFTPSite", "127.0.0.1", "Drawings", "", "21",
                    dir.path("ftp/root"), dir.path("ftp/logs")}),
              "0\n16\n");
    EXPECT_TRUE(QFileInfo(dir.path("ftp/root")).isDir());
    EXPECT_TRUE(QFileInfo(dir.path("ftp/logs")).isDir());

    const ToolRun refused = tool("comcall", {"Brantel.Brantel", "Calendar.Sun2Moon", "2021-02-12"});
    // The low half of 0x800A0009 is 9, the error "Subscript out of range", which a shell sees as
    // exit code 1 and a line on stderr.
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.startsWith("error 0x800A0009")) << refused.err.toStdString();
}

TEST_F(ExtrasFromAShell, DumpListsTheMembersInSlotOrder)
{
    const ToolRun r = tool("comcall", {"--dump", library});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Interface, slot, member id, kind and name. Slots start at 7 because IUnknown and IDispatch
    // take 0 to 6. Ids need not follow the slots: in _IIS the getter comes second.
    const QStringList expected{
        "_Calendar 7 0x60030000 method Sun2Moon",        "_Calendar 8 0x60030001 method LeapYear",
        "_Calendar 9 0x60030002 method PartOfDay",       "_IIS 7 0x60030002 method CreateFTPSite",
        "_IIS 8 0x68030000 get FTPServiceInstalled",     "_MD5 7 0x60030000 method FromFile",
        "_MD5 8 0x60030001 method FromString",           "_Network 7 0x60030003 method ComputerName2IP",
        "_Network 8 0x60030004 method IP2ComputerName",
    };
    // filter() keeps the order of the lines, so the comparison checks the order too. The space at
    // the end of the pattern keeps out interfaces whose names merely begin alike.
    const QStringList listed = lines.filter(QRegularExpression("^_(Calendar|IIS|MD5|Network) "));
    EXPECT_EQ(listed, expected);
}

} // namespace
