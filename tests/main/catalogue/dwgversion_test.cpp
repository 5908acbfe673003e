// SPDX-License-Identifier: MIT
// The DWG release read from a file's version mark.

#include "main/catalogue/dwgversion.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

namespace {

using sketra::test::kGbkTest;
using sketra::catalogue::GetDwgVersion;
using sketra::test::TestDir;

QString u(const char16_t *s) { return QString::fromUtf16(s); }

// A header as a drawing would begin: the mark, then bytes of a header.
QByteArray header(const QByteArray &mark)
{
    return mark + QByteArray("\x00\x00\x00\x00\x00\x0f\x01\x00\xc5\x02", 10) + QByteArray(500, 'x');
}

TEST(DwgVersion, TheReleaseTableOverGeneratedHeaders)
{
    struct Case { QByteArray bytes; const char16_t *release; };
    // clang-format off
    const Case cases[] = {
        {header("AC1.2.02"), u"非Dwg格式文件"},
        {header("AC1002"),   u"2.5"},
        {header("AC1003"),   u"2.6"},
        {header("AC1004"),   u"9"},
        {header("AC1006"),   u"10"},
        {header("AC1009"),   u"11/12"},
        {header("AC1012"),   u"13"},
        {header("AC1014"),   u"14"},
        {header("AC1015"),   u"2000-2002"},
        {header("AC1018"),   u"2004-2006"},
        {header("AC1021"),   u"2007-2009"},
        {header("AC1024"),   u"非Dwg格式文件"},
        {header("AC1027"),   u"非Dwg格式文件"},
        {header("AC1001"),   u"非Dwg格式文件"},
        {header("AC1005"),   u"非Dwg格式文件"},
        {header("XYZW12"),   u"13"},      // the first four bytes are not looked at
        {"AC1015",           u"2000-2002"},  // six bytes are enough
        {"AC101",            u"非Dwg格式文件"},
        {"abc",              u"非Dwg格式文件"},
        {"",                 u"非Dwg格式文件"},
        {QByteArray("AC10\x00" "5", 6), u"非Dwg格式文件"},
        {"Hello world, a text file named .dwg", u"非Dwg格式文件"},
        {"line09 of a text", u"11/12"},    // bytes 5 and 6 happen to match
    };
    // clang-format on
    TestDir dir;
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.left(8).toHex().toStdString());
        const QString path = dir.write(QString("f%1.dwg").arg(n++), c.bytes);
        EXPECT_EQ(GetDwgVersion(path), u(c.release));
        EXPECT_EQ(sketra::test::readAll(path), c.bytes);  // read only
    }
}

TEST(DwgVersion, ANameThatIsNotUtf8IsReadByItsBytes)
{
    // 测试.dwg in GBK (a 2004 drawing) beside the file its U+FFFD spelling
    // names (a 2000 one).
    TestDir dir;
    dir.write(QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD\uFFFD.dwg"), header("AC1015"));
    const QString gbk = dir.path(filenames::toText(kGbkTest + ".dwg"));
    EXPECT_EQ(GetDwgVersion(gbk), u(u"非Dwg格式文件")) << "not there yet";
    dir.write(filenames::toText(kGbkTest + ".dwg"), header("AC1018"));
    EXPECT_EQ(GetDwgVersion(gbk), "2004-2006");
}

TEST(DwgVersion, WhatCannotBeReadIsNoDrawing)
{
    TestDir dir;
    const QString file = dir.write("plain.dwg", "AC1015");
    const QString missing = dir.path("missing.dwg");
    const QString fifo = dir.path("pipe.dwg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString cases[] = {missing, dir.path(""), fifo, file + "/sub.dwg", "", "/dev/null"};
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(GetDwgVersion(path), u(u"非Dwg格式文件"));
    }
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
