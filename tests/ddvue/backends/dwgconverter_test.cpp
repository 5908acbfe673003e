// SPDX-License-Identifier: MIT
// The DWG helper process: kept between drawings, replaced after anything
// goes wrong, never waited for past its limit. Helpers that crash, hang or
// talk nonsense are small Node scripts written by the tests; the real one is
// the build's.

#include "ddvue/backends/dwgconverter.h"
#include "ddvue/dxf/dxfreader.h"

#include "dxfmaker.h"
#include "programfolder.h"
#include "rawnames.h"
#include "testenv.h"
#include "viewertest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using ddvue::ConversionStatus;
using sketra::test::TestDir;
namespace viewer = sketra::test::viewer;

// Answers as the real helper does, except for drawings whose names ask it
// to crash, hang or print nonsense. A "converted" drawing is the DXF that
// lies beside it under the name NAME.src.dxf.
const QByteArray scriptedHelper = R"(
import fs from 'node:fs';
import readline from 'node:readline';
process.stdout.write('{"ready":true}\n');
const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const r = JSON.parse(line);
  const input = Buffer.from(r.in, 'base64').toString();
  if (input.includes('crash')) process.exit(9);
  if (input.includes('hang')) await new Promise(() => {});
  if (input.includes('noise')) { process.stdout.write('warning: something\n'); continue; }
  fs.writeFileSync(Buffer.from(r.out, 'base64'), fs.readFileSync(input.replace(/\.dwg$/, '.src.dxf')));
  process.stdout.write(JSON.stringify({ id: r.id, ok: true }) + '\n');
}
)";

class Converter : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (viewer::realHelper().node.isEmpty())
            GTEST_SKIP() << "no Node on this machine";
        const QByteArray dxf = sketra::test::dxf::Maker().line({0, 0}, {1, 1}).bytes();
        for (const char *name : {"good", "crash", "hang", "noise"}) {
            dir.write(QString::fromLatin1(name) + ".dwg", "AC1015 not really a drawing");
            dir.write(QString::fromLatin1(name) + ".src.dxf", dxf);
        }
    }
    QString drawing(const char *name) const { return dir.path(QString::fromLatin1(name) + ".dwg"); }
    QString out(const char *name) const { return dir.path(QString::fromLatin1(name) + ".dxf"); }

    TestDir dir;
};

TEST_F(Converter, OneHelperServesDrawingAfterDrawing)
{
    ddvue::DwgConverter converter(viewer::scriptedHelper(dir.path(), scriptedHelper));
    ASSERT_EQ(converter.convertNow(drawing("good"), out("a")).status, ConversionStatus::Converted);
    const qint64 pid = converter.helperPid();
    EXPECT_NE(pid, 0);
    ASSERT_EQ(converter.convertNow(drawing("good"), out("b")).status, ConversionStatus::Converted);
    EXPECT_EQ(converter.helperPid(), pid);
    EXPECT_TRUE(ddvue::readDxf(QFile::encodeName(out("b"))).drawing);
}

TEST_F(Converter, AHelperThatFailsCostsOneDrawingNotTheNext)
{
    const struct {
        const char *name;
        ConversionStatus expected;
    } cases[] = {
        {"crash", ConversionStatus::Failed},
        {"noise", ConversionStatus::Failed},
        {"hang", ConversionStatus::TimedOut},
    };
    // Only the helper that hangs is held to a short limit: a loaded machine
    // may take longer than that to start Node.
    ddvue::ConverterSetup patient = viewer::scriptedHelper(dir.path(), scriptedHelper), hasty = patient;
    hasty.limit = std::chrono::milliseconds(1500);
    ddvue::DwgConverter converter(patient);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        converter.setSetup(c.expected == ConversionStatus::TimedOut ? hasty : patient);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(converter.convertNow(drawing(c.name), out(c.name)).status, c.expected);
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_EQ(converter.helperPid(), 0); // ended, not kept
        converter.setSetup(patient);
        EXPECT_EQ(converter.convertNow(drawing("good"), out("after")).status, ConversionStatus::Converted);
        QFile::remove(out("after"));
    }
}

TEST_F(Converter, NoNodeOrNoScriptIsUnavailable)
{
    ddvue::DwgConverter noScript(viewer::missingHelper());
    EXPECT_EQ(noScript.convertNow(drawing("good"), out("a")).status, ConversionStatus::Unavailable);
    ddvue::ConverterSetup noNode = viewer::realHelper();
    noNode.node = dir.path("no-node");
    ddvue::DwgConverter converter(noNode);
    EXPECT_EQ(converter.convertNow(drawing("good"), out("a")).status, ConversionStatus::Unavailable);
    EXPECT_FALSE(QFileInfo::exists(out("a")));
}

TEST_F(Converter, TheRealHelperConvertsAFixtureAndSurvivesBrokenDrawings)
{
    const QString arc = viewer::fixture("r2000_1arc.dwg");
    if (arc.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    const QByteArray bytes = sketra::test::readAll(arc);
    QByteArray mutated = bytes;
    for (qsizetype i = 0x200; i < mutated.size(); i += 97)
        mutated[i] = char(mutated[i] ^ 0x5A);
    const struct {
        const char *name;
        QByteArray bytes;
    } broken[] = {
        {"cut.dwg", bytes.left(bytes.size() / 3)},
        {"header-only.dwg", bytes.left(0x80)},
        {"mutated.dwg", mutated},
        {"empty.dwg", QByteArray()},
        {"text.dwg", QByteArray("AC1015 but only words follow")},
    };
    ddvue::DwgConverter converter(viewer::realHelper());
    for (const auto &b : broken) {
        SCOPED_TRACE(b.name);
        const QString path = dir.write(QString::fromLatin1(b.name), b.bytes);
        const ddvue::Conversion done = converter.convertNow(path, path + ".dxf");
        if (done.status == ConversionStatus::Converted)
            EXPECT_TRUE(QFileInfo(path + ".dxf").size() > 0);
        else
            EXPECT_TRUE(done.status == ConversionStatus::Damaged || done.status == ConversionStatus::Failed)
                << done.detail.toStdString();
    }
    ASSERT_EQ(converter.convertNow(arc, out("arc")).status, ConversionStatus::Converted);
    const ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(out("arc")), true);
    ASSERT_TRUE(read.drawing);
    EXPECT_FALSE(read.drawing->isEmpty());
}

// The helper beside the control in a program folder named in GBK (程序)
// runs from there, with the files it loads from beside itself: a script of
// the test's that takes half of its work from a module beside it, and the
// real helper with its packages.
TEST_F(Converter, TheHelperRunsFromAProgramFolderNamedInGbk)
{
    const QString folder = dir.mkdir(sketra::test::textOf(sketra::test::kGbkProgram));
    const QString besideIt = "export const answer = (r) => ({ id: r.id, ok: true });\n";
    QByteArray script = scriptedHelper;
    script.replace("import readline from 'node:readline';",
                   "import readline from 'node:readline';\nimport { answer } from './beside.mjs';");
    script.replace("JSON.stringify({ id: r.id, ok: true })", "JSON.stringify(answer(r))");
    dir.write(folder.mid(dir.path().size()) + "dwg2dxf/dwg2dxf.mjs", script);
    dir.write(folder.mid(dir.path().size()) + "dwg2dxf/beside.mjs", besideIt.toUtf8());
    ddvue::DwgConverter scripted(ddvue::ConverterSetup::fromEnvironment(folder.chopped(1)));
    const ddvue::Conversion done = scripted.convertNow(drawing("good"), out("good"));
    EXPECT_EQ(done.status, ConversionStatus::Converted) << done.detail.toStdString();
    EXPECT_TRUE(ddvue::readDxf(QFile::encodeName(out("good"))).drawing);

    const QString arc = viewer::fixture("r2000_1arc.dwg");
    if (arc.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    const QString real = dir.mkdir("real/" + sketra::test::textOf(sketra::test::kGbkProgram));
    sketra::test::copyFolderFromProgramFolder(real, "dwg2dxf");
    ddvue::DwgConverter converter(ddvue::ConverterSetup::fromEnvironment(real.chopped(1)));
    const ddvue::Conversion converted = converter.convertNow(arc, out("arc"));
    ASSERT_EQ(converted.status, ConversionStatus::Converted) << converted.detail.toStdString();
    EXPECT_TRUE(ddvue::readDxf(QFile::encodeName(out("arc")), true).drawing);
}

// The converter keeps state from one drawing to the next: converted after
// r2000_1arc.dwg in the same converter, example_r14.dwg came out longer than
// alone, and its DXF could not be read. Each drawing must come out as it
// does from a fresh helper, byte for byte.
TEST_F(Converter, EachDrawingConvertsAsItDoesAlone)
{
    const QStringList drawings = {viewer::fixture("r2000_1arc.dwg"), viewer::fixture("drawings/example_r14.dwg"),
                                  viewer::fixture("drawings/export_sample.dwg")};
    if (drawings.contains(QString()) || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    ddvue::DwgConverter inTurn(viewer::realHelper());
    for (int i = 0; i < drawings.size(); ++i) {
        SCOPED_TRACE(drawings[i].toStdString());
        const QString together = dir.path(QStringLiteral("together-%1.dxf").arg(i));
        const QString alone = dir.path(QStringLiteral("alone-%1.dxf").arg(i));
        ASSERT_EQ(inTurn.convertNow(drawings[i], together).status, ConversionStatus::Converted);
        ddvue::DwgConverter fresh(viewer::realHelper());
        ASSERT_EQ(fresh.convertNow(drawings[i], alone).status, ConversionStatus::Converted);
        const QByteArray a = sketra::test::readAll(together), b = sketra::test::readAll(alone);
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
    }
}

} // namespace
