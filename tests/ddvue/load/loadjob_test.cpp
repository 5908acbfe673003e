// SPDX-License-Identifier: MIT
// One load opens the drawing once and reads that open file to its end: a
// drawing renamed over its name between the load's steps is not read in its
// place, by the reader, the converter or for the stored preview. What
// cannot be opened is refused at once and says why.

#include "ddvue/load/loadjob.h"

#include "dxfmaker.h"
#include "rawnames.h"
#include "testenv.h"
#include "viewertest.h"

#include "platform/filenames/filenames.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

using ddvue::Failure;
using ddvue::LoadStage;
using sketra::test::TestDir;
namespace dxf = sketra::test::dxf;
namespace viewer = sketra::test::viewer;

// A converter that writes the bytes of the drawing it is given as its DXF:
// a ".dwg" holding DXF text stands for a drawing.
const QByteArray copyingConverter = R"(
import fs from 'node:fs';
import readline from 'node:readline';
process.stdout.write('{"ready":true}\n');
for await (const line of readline.createInterface({ input: process.stdin })) {
  const r = JSON.parse(line);
  fs.writeFileSync(Buffer.from(r.out, 'base64'), fs.readFileSync(Buffer.from(r.in, 'base64')));
  process.stdout.write(JSON.stringify({ id: r.id, ok: true, left_out: 0 }) + '\n');
}
)";

// A load job with its own converters, as the control holds one.
struct Job {
    Job(const ddvue::LoadSetup &setup, const QString &cache)
        : first(setup.converter), second(setup.secondConverter),
          job(first, second, setup.reader, ddvue::DxfCache(cache))
    {
    }
    ddvue::DwgConverter first, second;
    ddvue::LoadJob job;
};

// Renames `replacement` over `path` when the load reaches `step`, once.
void replaceAt(ddvue::LoadJob &job, LoadStage step, const QString &replacement, const QString &path)
{
    job.stageChanged = [=, done = false](LoadStage now) mutable {
        if (now != step || std::exchange(done, true))
            return;
        ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()), 0);
    };
}

const QByteArray oneLine = dxf::Maker().line({0, 0}, {10, 10}).bytes();
const QByteArray threeCircles = dxf::Maker().circle({0, 0}, 1).circle({5, 5}, 2).circle({9, 9}, 3).bytes();

TEST(LoadJob, ADrawingRenamedOverDuringTheLoadIsNotReadInItsPlace)
{
    TestDir dir;
    struct Case {
        const char *name;
        LoadStage step;
    };
    std::vector<Case> cases = {{"plan.dxf", LoadStage::Reading}};
    if (!viewer::nodeMissing())
        cases.push_back({"plan.dwg", LoadStage::Converting});
    ddvue::LoadSetup setup = viewer::realSetup(viewer::scriptedHelper(dir.path({}), copyingConverter));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(c.name, oneLine);
        Job load(setup, dir.path("cache"));
        replaceAt(load.job, c.step, dir.write("other", threeCircles), path);
        const ddvue::LoadOutcome outcome = load.job.run(path);
        ASSERT_FALSE(outcome.failure) << outcome.detail.toStdString();
        EXPECT_EQ(outcome.shown.drawing->size(), 1u);
        // What is kept open for saving is the file read.
        ASSERT_TRUE(outcome.dxf);
        EXPECT_TRUE(outcome.dxf->seek(0));
        EXPECT_EQ(outcome.dxf->readAll(), oneLine);
        // The next load reads what the name holds now, not the first
        // drawing's conversion from the cache.
        load.job.stageChanged = {};
        const ddvue::LoadOutcome again = load.job.run(path);
        ASSERT_FALSE(again.failure) << again.detail.toStdString();
        EXPECT_EQ(again.shown.drawing->size(), 3u);
    }
}

// A DWG that cannot be converted is shown by the preview stored in it: the
// drawing opened, not the file renamed over it meanwhile.
TEST(LoadJob, TheStoredPreviewIsTheOpenedDrawings)
{
    const QString fixture = viewer::fixture("r2000_triple_circles.dwg");
    if (fixture.isEmpty())
        GTEST_SKIP() << "no fixtures";
    TestDir dir;
    const QByteArray drawing = sketra::test::contentOf(QFile::encodeName(fixture));
    const QString path = dir.write("plan.dwg", drawing);
    Job load(viewer::realSetup(viewer::missingHelper()), dir.path("cache"));
    replaceAt(load.job, LoadStage::Converting, dir.write("other", "AC1032 with no preview in it"), path);
    const ddvue::LoadOutcome outcome = load.job.run(path);
    EXPECT_EQ(outcome.failure, Failure::ConverterMissing);
    EXPECT_EQ(outcome.shown.release, drawing.left(6));
    EXPECT_FALSE(outcome.shown.preview.isNull());
}

// A name that reaches no drawing is refused before anything is started,
// at once (a FIFO named like a drawing never waits for a writer), and says
// why; a GBK name is opened by its bytes, never its decoy.
TEST(LoadJob, WhatCannotBeOpenedIsRefusedAtOnceAndSaysWhy)
{
    TestDir dir;
    const QByteArray folder = QFile::encodeName(dir.path({}));
    ASSERT_EQ(::mkfifo((folder + "pipe.dwg").constData(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder + "pipe.dxf").constData(), 0600), 0);
    ASSERT_EQ(::mkdir((folder + "folder.dxf").constData(), 0700), 0);
    const QByteArray gbk = folder + sketra::test::kGbkTest + ".dxf"; // 测试.dxf
    sketra::test::writeBytes(gbk, threeCircles);
    sketra::test::writeBytes(sketra::test::decoyOf(gbk), "not a drawing at all");
    const QString systemSays = QString::fromLocal8Bit(std::strerror(ENOENT));
    const QString tooLong = QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
    const struct {
        const char *what;
        QByteArray name;
        std::optional<Failure> failure;
        QString detail;
    } cases[] = {
        {"a FIFO named like a DWG", folder + "pipe.dwg", Failure::FileMissing, "not a regular file"},
        {"a FIFO named like a DXF", folder + "pipe.dxf", Failure::FileMissing, "not a regular file"},
        {"a folder named like a DXF", folder + "folder.dxf", Failure::FileMissing, "not a regular file"},
        {"a missing drawing", folder + "gone.dwg", Failure::FileMissing, systemSays},
        {"a name longer than any", folder + QByteArray(5000, 'a') + ".dxf", Failure::Unopenable, tooLong},
        {"a GBK name", gbk, std::nullopt, {}},
    };
    Job load(viewer::realSetup(viewer::missingHelper()), dir.path("cache"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        const ddvue::LoadOutcome outcome = load.job.run(filenames::toText(c.name));
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.detail, c.detail);
        if (!c.failure) {
            ASSERT_TRUE(outcome.shown.drawing);
            EXPECT_EQ(outcome.shown.drawing->size(), 3u);
        }
    }
}

} // namespace
