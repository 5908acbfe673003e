// SPDX-License-Identifier: MIT
// The drawing viewer control:
//
// - opening each fixture DWG through the control (conversion and reading, a
//   cold cache each time) with its helpers already running, the first open
//   that starts them as well, and a second open that the cache answers; a
//   drawing that does not open (a broken one is among them) is an error
//   row, never a time;
// - opening a DXF of 150 000 entities (60 % lines, 25 % circles, 15 % texts)
//   to the first painted picture at 1600 × 1000, beside `ogrinfo -so -al`
//   reading the same file in the same run: time, and peak memory;
// - our pass over that file and over the plan below before GDAL reads them
//   (the scan, and the copy that the plan needs), alone; and over 10 000
//   and 20 000 paragraphs in two columns each, as releases 2007 to 2013
//   write them (each later column a paragraph of its own, named by the
//   first);
// - redrawing a generated drawing of 25 000 entities at 1600 × 1000 after a
//   zoom step and after a pan step, and zoom extents of it; a pan step and a
//   zoom step of the 150 000 entities as the window paints them, five runs
//   each; the same of 150 000 entities of an office's plan: walls of wide
//   polylines (mitred, some along arcs, some tapered) among lines, circles,
//   texts and tables.
//
// Peak memory is measured in processes of their own: this program started
// again in its --open-once role (the control, with its reader program as
// its child) and ogrinfo, each under the small --measure role, which reports
// the kernel's peak resident size of what it ran.

#include "ddvue/control/ddvuectrl.h"
#include "ddvue/dxf/dxfprepass.h"
#include "ddvue/dxf/dxfreader.h"
#include "ddvue/view/scenepainter.h"
#include "ddvue/view/viewpicture.h"

#include "tests/ddvue/support/dxfmaker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

extern char **environ;

namespace {

QTemporaryDir *workDir = nullptr;
QString selfPath;

QString work(const QString &name) { return workDir->path() + u'/' + name; }

QStringList fixtures()
{
    QStringList paths;
    for (const char *folder : {"dwg", "drawings"}) {
        QDir dir(QStringLiteral(SKETRA_FIXTURES "/") + QLatin1String(folder));
        for (const QString &name : dir.entryList({QStringLiteral("*.dwg")}, QDir::Files))
            paths << dir.filePath(name);
    }
    return paths;
}

ddvue::DxfCache freshCache()
{
    return ddvue::DxfCache(work(QStringLiteral("cache-") + QUuid::createUuid().toString(QUuid::Id128)));
}

// The control as a host holds it, by its reference count, with the programs
// the build placed beside it.
struct Control {
    explicit Control(ddvue::DxfCache cache, QSize size = QSize(800, 600))
        : ctrl(new ddvue::CDDVueCtrl(ddvue::LoadSetup::fromEnvironment(QStringLiteral(SKETRA_BIN_DIR)),
                                     std::move(cache))),
          ref(static_cast<ddvue::_DDDVue *>(ctrl))
    {
        ctrl->resize(size);
    }
    // Operation 1, as a host calls it; the failure's text, empty on success.
    QString load(const QString &path)
    {
        std::vector<com::Variant> args{path};
        com::Variant result;
        com::ExcepInfo excep;
        return com::failed(ref->Invoke(ddvue::dispid::LoadFile, com::Method, args, &result, &excep))
                   ? excep.description
                   : QString();
    }
    ddvue::CDDVueCtrl *ctrl;
    com::ComPtr<com::IDispatch> ref;
};

// A drawing that does not open is no time to report: the row says why.
bool opened(benchmark::State &state, Control &c, const QString &path)
{
    const QString failure = c.load(path);
    if (failure.isEmpty())
        return true;
    state.SkipWithError(("did not open: " + failure).toUtf8().constData());
    return false;
}

void label(benchmark::State &state, Control &c)
{
    state.SetLabel(QStringLiteral("%1 entities, %2 left out")
                       .arg(c.ctrl->document().hasDrawing() ? c.ctrl->document().drawing().size() : 0)
                       .arg(c.ctrl->document().leftOut())
                       .toStdString());
}

void openWithHelpersRunning(benchmark::State &state, const QString &path)
{
    Control c(freshCache());
    c.load(fixtures().front()); // starts the first helper
    for (auto _ : state) {
        state.PauseTiming();
        c.ctrl->setCache(freshCache());
        state.ResumeTiming();
        if (!opened(state, c, path))
            return;
    }
    label(state, c);
}

void firstOpen(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        Control c(freshCache());
        if (!opened(state, c, path))
            return;
    }
}

void cachedOpen(benchmark::State &state, const QString &path)
{
    Control c(ddvue::DxfCache(work(QStringLiteral("shared-cache"))));
    if (!opened(state, c, path))
        return;
    for (auto _ : state)
        if (!opened(state, c, path))
            return;
    label(state, c);
}

// ---- 150 000 entities --------------------------------------------------

constexpr QSize screen(1600, 1000);

// 60 % lines, 25 % circles, 15 % texts.
const QString &bigDxf()
{
    static const QString path = [] {
        sketra::test::dxf::Maker maker;
        QRandomGenerator random(150000);
        for (int i = 0; i < 150000; ++i) {
            const QPointF at(random.bounded(10000.0), random.bounded(10000.0));
            const int kind = i % 20;
            if (kind < 12)
                maker.line(at, at + QPointF(random.bounded(300.0) - 150, random.bounded(300.0) - 150), 1 + i % 7);
            else if (kind < 17)
                maker.circle(at, 5 + random.bounded(80.0), 1 + i % 7);
            else
                maker.text(at, 20, QStringLiteral("标注 %1").arg(i), 1 + i % 7);
        }
        const QString name = work(QStringLiteral("150000.dxf"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(maker.bytes()) < 0)
            qFatal("cannot write the drawing");
        return name;
    }();
    return path;
}

// The control, from operation 1 to the picture of the first paint.
void openToFirstPaint(Control &c, const QString &path, QString &failure)
{
    failure = c.load(path);
    if (failure.isEmpty())
        benchmark::DoNotOptimize(c.ctrl->view().render());
}

struct Child {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;      // the process run
    double childPeakMiB = 0; // the largest process it ran in turn
};

// Runs a program to its end under --measure, a small process: a child's
// peak counts the memory of the process that started it until it runs its
// own program, and the benchmark process is large.
Child run(const std::vector<QByteArray> &args)
{
    QProcess measure;
    QStringList arguments{QStringLiteral("--measure")};
    for (const QByteArray &a : args)
        arguments << QFile::decodeName(a);
    QElapsedTimer clock;
    clock.start();
    measure.start(selfPath, arguments);
    if (!measure.waitForFinished(600000) || measure.exitStatus() != QProcess::NormalExit)
        return {};
    const double seconds = clock.nsecsElapsed() / 1e9;
    const QList<QByteArray> words = measure.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 3)
        return {};
    return {words[0] == "0", seconds, words[1].toDouble() / 1024.0, words[2].toDouble() / 1024.0};
}

// --measure PROGRAM ARG...: runs the program, then prints its exit status,
// its peak resident size and that of the largest process it ran, in KiB.
int measure(char **argv)
{
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return 1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    // The program's own children are told by the program (see openOnce).
    long childPeak = 0;
    if (FILE *f = std::fopen(qPrintable(QDir::tempPath() + QStringLiteral("/ddvue-child-peak-%1").arg(pid)), "r")) {
        if (std::fscanf(f, "%ld", &childPeak) != 1)
            childPeak = 0;
        std::fclose(f);
        std::remove(qPrintable(QDir::tempPath() + QStringLiteral("/ddvue-child-peak-%1").arg(pid)));
    }
    std::printf("%d %ld %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128, usage.ru_maxrss, childPeak);
    return 0;
}

// --open-once DXF: the control opens the drawing at 1600 × 1000 and paints
// it once, as a child of the benchmark below; the reader's peak is left for
// --measure in a file named by this process's id.
int openOnce(const QString &path)
{
    Control c(freshCache(), screen);
    QString failure;
    openToFirstPaint(c, path, failure);
    // The reader has answered; its peak is counted once it has been reaped.
    rusage children{};
    QElapsedTimer clock;
    clock.start();
    while ((::getrusage(RUSAGE_CHILDREN, &children) != 0 || children.ru_maxrss == 0) && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QFile report(QDir::tempPath() + QStringLiteral("/ddvue-child-peak-%1").arg(QCoreApplication::applicationPid()));
    if (report.open(QIODevice::WriteOnly))
        report.write(QByteArray::number(qint64(children.ru_maxrss)));
    return failure.isEmpty() ? 0 : 1;
}

// Peak memory of the open: the control's process and its reader, and
// ogrinfo reading the same file, one after the other in each iteration.
void Open150k_PeakMemory(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(bigDxf());
    double host = 0, reader = 0, reference = 0;
    for (auto _ : state) {
        const Child ours = run({QFile::encodeName(selfPath), "--open-once", path});
        const Child ogr = run({"ogrinfo", "-ro", "-so", "-al", path});
        if (!ours.ok || !ogr.ok) {
            state.SkipWithError(ours.ok ? "ogrinfo did not run" : "the control did not open the drawing");
            return;
        }
        host = std::max(host, ours.peakMiB);
        reader = std::max(reader, ours.childPeakMiB);
        reference = std::max(reference, ogr.peakMiB);
    }
    state.counters["host_MiB"] = host;
    state.counters["reader_MiB"] = reader;
    state.counters["ogrinfo_MiB"] = reference;
    state.counters["reader_x"] = reader / reference;
    state.counters["host_and_reader_x"] = (host + reader) / reference;
}

// The control, from operation 1 to the picture of the first paint, and
// ogrinfo reading the same file as a whole process (GDAL's start-up and
// reading, as the reader program's are part of the control's open), one
// after the other in each repetition.
void Open150k_BesideOgrinfo(benchmark::State &state)
{
    const QString &path = bigDxf();
    double control = 0, reference = 0;
    for (auto _ : state) {
        Control c(freshCache(), screen);
        QString failure;
        QElapsedTimer clock;
        clock.start();
        openToFirstPaint(c, path, failure);
        control = clock.nsecsElapsed() / 1e6;
        if (!failure.isEmpty()) {
            state.SkipWithError(("did not open: " + failure).toUtf8().constData());
            return;
        }
        const Child ogr = run({"ogrinfo", "-ro", "-so", "-al", QFile::encodeName(path)});
        if (!ogr.ok) {
            state.SkipWithError("ogrinfo did not run");
            return;
        }
        reference = ogr.seconds * 1000;
    }
    state.counters["control_ms"] = control;
    state.counters["ogrinfo_ms"] = reference;
    state.counters["ratio"] = control / reference;
}

// ---- Redraw -----------------------------------------------------------

// A generated drawing written to a file and read as the control reads it.
ddvue::Drawing readBack(const QString &name, const QByteArray &bytes, std::size_t entities)
{
    const QString path = workDir->path() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
        qFatal("cannot write the drawing");
    file.close();
    ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(path));
    if (!read.drawing || read.drawing->size() != entities)
        qFatal("the generated drawing did not read back whole");
    return std::move(*read.drawing);
}

const ddvue::Drawing &bigDrawing()
{
    static const ddvue::Drawing drawing =
        readBack(QStringLiteral("25000.dxf"), sketra::test::dxf::manyEntities(25000), 25000);
    return drawing;
}

void redraw(benchmark::State &state, const std::function<void(ddvue::Viewport &, int)> &step)
{
    const ddvue::Drawing &drawing = bigDrawing();
    QImage image(screen, QImage::Format_RGB32);
    ddvue::ScenePainter scene;
    ddvue::Viewport view(screen, {}, 1);
    view.fit(drawing.extents());
    int i = 0;
    for (auto _ : state) {
        step(view, i++);
        QPainter painter(&image);
        scene.paint(painter, drawing, view);
    }
    state.counters["entities"] = double(drawing.size());
}

// ---- Pan and zoom of 150 000 entities at 1600 × 1000 -----------------

// The drawing of the 150 000 entities above, read in this process.
const ddvue::Drawing &drawing150k()
{
    static const ddvue::Drawing drawing = [] {
        const QString &path = bigDxf();
        ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(path));
        if (!read.drawing || read.drawing->size() != 150000)
            qFatal("the 150 000 entities did not read back whole");
        return std::move(*read.drawing);
    }();
    return drawing;
}

// 150 000 entities of a plan: 40 % lines, 30 % walls of three segments 24
// wide, 10 % wide polylines tapering along an arc, 10 % circles, 10 %
// texts; and 300 tables of 4 × 5 cells (each an ACAD_TABLE and its block).
const QString &planDxf()
{
    static const QString path = [] {
        namespace dxf = sketra::test::dxf;
        dxf::Maker maker;
        QRandomGenerator random(150001);
        const auto n = [](double v) { return QByteArray::number(v, 'f', 3); };
        for (int i = 0; i < 150000; ++i) {
            const QPointF at(random.bounded(10000.0), random.bounded(10000.0));
            const int kind = i % 10;
            const int colour = 1 + i % 7;
            if (kind < 4) {
                maker.line(at, at + QPointF(random.bounded(300.0) - 150, random.bounded(300.0) - 150), colour);
            } else if (kind < 7) {
                const double w = 100 + random.bounded(200.0), h = 100 + random.bounded(200.0);
                maker.raw("  0\r\nLWPOLYLINE\r\n  8\r\n0\r\n 62\r\n" + QByteArray::number(colour)
                          + "\r\n100\r\nAcDbPolyline\r\n 90\r\n4\r\n 70\r\n0\r\n 43\r\n24\r\n 10\r\n" + n(at.x())
                          + "\r\n 20\r\n" + n(at.y()) + "\r\n 10\r\n" + n(at.x() + w) + "\r\n 20\r\n" + n(at.y())
                          + "\r\n 10\r\n" + n(at.x() + w) + "\r\n 20\r\n" + n(at.y() + h) + "\r\n 10\r\n" + n(at.x())
                          + "\r\n 20\r\n" + n(at.y() + h) + "\r\n");
            } else if (kind < 8) {
                maker.raw("  0\r\nLWPOLYLINE\r\n  8\r\n0\r\n100\r\nAcDbPolyline\r\n 90\r\n2\r\n 70\r\n0\r\n 10\r\n"
                          + n(at.x()) + "\r\n 20\r\n" + n(at.y()) + "\r\n 40\r\n30\r\n 41\r\n0\r\n 42\r\n0.5\r\n 10\r\n"
                          + n(at.x() + 150) + "\r\n 20\r\n" + n(at.y()) + "\r\n");
            } else if (kind < 9) {
                maker.circle(at, 5 + random.bounded(80.0), colour);
            } else {
                maker.text(at, 20, QStringLiteral("标注 %1").arg(i), colour);
            }
        }
        dxf::Maker cells;
        for (int r = 0; r <= 4; ++r)
            cells.line({0, -12.0 * r}, {200, -12.0 * r});
        for (int c = 0; c <= 5; ++c)
            cells.line({40.0 * c, 0}, {40.0 * c, -48});
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                cells.text({40.0 * c + 3, -12.0 * r - 9}, 5, QStringLiteral("C%1%2").arg(r).arg(c));
        maker.block("*T1", cells);
        for (int i = 0; i < 300; ++i)
            maker.raw("  0\r\nACAD_TABLE\r\n  8\r\n0\r\n100\r\nAcDbBlockReference\r\n  2\r\n*T1\r\n 10\r\n"
                      + n(random.bounded(10000.0)) + "\r\n 20\r\n" + n(random.bounded(10000.0))
                      + "\r\n 30\r\n0\r\n100\r\nAcDbTable\r\n 91\r\n4\r\n 92\r\n5\r\n");
        const QString name = work(QStringLiteral("plan150000.dxf"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(maker.bytes()) < 0)
            qFatal("cannot write the plan");
        return name;
    }();
    return path;
}

const ddvue::Drawing &plan150k()
{
    static const ddvue::Drawing drawing = [] {
        ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(planDxf()));
        if (!read.drawing || read.skipped != 0)
            qFatal("the plan did not read back whole");
        return std::move(*read.drawing);
    }();
    return drawing;
}

// ---- The pre-pass alone -------------------------------------------------

// Paragraphs in columns as releases 2007 to 2013 write them: `count` first
// columns, each naming in its extension data the paragraph that holds its
// second column, and that paragraph.
const QString &linkedColumnsDxf(int count)
{
    static std::map<int, QString> paths;
    QString &path = paths[count];
    if (!path.isEmpty())
        return path;
    sketra::test::dxf::Maker maker;
    const auto mtext = [](int handle, double x, double y, const QByteArray &content) {
        return "  0\r\nMTEXT\r\n  5\r\n" + QByteArray::number(handle, 16).toUpper()
               + "\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbMText\r\n 10\r\n" + QByteArray::number(x)
               + "\r\n 20\r\n" + QByteArray::number(y) + "\r\n 30\r\n0.0\r\n 40\r\n1.0\r\n 41\r\n10.0\r\n"
               " 46\r\n4.0\r\n 71\r\n1\r\n  1\r\n" + content + "\r\n";
    };
    for (int i = 0; i < count; ++i) {
        const int first = 0x1000 + 2 * i, second = first + 1;
        const double x = (i % 200) * 30.0, y = (i / 200) * 10.0;
        maker.raw(mtext(first, x, y, "first column of paragraph " + QByteArray::number(i))
                  + "1001\r\nACAD\r\n1000\r\nACAD_MTEXT_COLUMN_INFO_BEGIN\r\n1070\r\n75\r\n1070\r\n1\r\n"
                    "1070\r\n76\r\n1070\r\n2\r\n1070\r\n48\r\n1040\r\n10.0\r\n1070\r\n49\r\n1040\r\n1.0\r\n"
                    "1000\r\nACAD_MTEXT_COLUMN_INFO_END\r\n1000\r\nACAD_MTEXT_COLUMNS_BEGIN\r\n1070\r\n47\r\n"
                    "1070\r\n2\r\n1005\r\n"
                  + QByteArray::number(second, 16).toUpper() + "\r\n1000\r\nACAD_MTEXT_COLUMNS_END\r\n");
        maker.raw(mtext(second, x + 11, y, "second column"));
    }
    path = work(QStringLiteral("linked-columns-%1.dxf").arg(count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(maker.bytes()) < 0)
        qFatal("cannot write the paragraphs");
    return path;
}


// Our pass over a file before GDAL reads it: the scan, and the copy where
// the file needs one (the plan's wide polylines and tables do, and so do
// paragraphs).
void prePassOf(benchmark::State &state, const std::function<const QString &()> &pathOf)
{
    const QByteArray path = QFile::encodeName(pathOf());
    for (auto _ : state) {
        const ddvue::dxf::PrePass pass = ddvue::dxf::prePass(path, false);
        if (!pass.error.isEmpty()) {
            state.SkipWithError(pass.error.toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(pass.entities);
    }
    state.counters["MB"] = QFileInfo(pathOf()).size() / 1e6;
}

// One step of the view as the window paints it: a pan moves the kept
// picture and paints the strips it uncovers.
void viewStep(benchmark::State &state, const ddvue::Drawing &(*drawingOf)(),
              const std::function<void(ddvue::Viewport &, int)> &step)
{
    const ddvue::Drawing &drawing = drawingOf();
    ddvue::ScenePainter scene;
    ddvue::ViewPicture picture;
    ddvue::Viewport view(screen, {}, 1);
    view.fit(drawing.extents());
    picture.paint(scene, drawing, view);
    int i = 0;
    for (auto _ : state) {
        step(view, i++);
        benchmark::DoNotOptimize(picture.paint(scene, drawing, view).constBits());
    }
    state.counters["entities"] = double(drawing.size());
}

// A file named like a drawing that no converter reads: its rows must be
// errors, the cached one too, never the time of a failure.
QString brokenDrawing()
{
    const QString name = work(QStringLiteral("broken.dwg"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write("AC1015 and nothing of a drawing after it") < 0)
        qFatal("cannot write the broken drawing");
    return name;
}

void registerOpenRows()
{
    const QStringList drawings = fixtures() << brokenDrawing();
    for (const QString &path : drawings) {
        const std::string name = QFileInfo(path).completeBaseName().toStdString();
        benchmark::RegisterBenchmark(("Open/helpers_running/" + name).c_str(), openWithHelpersRunning, path)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Open/first_with_helper_start/" + name).c_str(), firstOpen, path)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
        benchmark::RegisterBenchmark(("Open/cached/" + name).c_str(), cachedOpen, path)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark("Open150k/to_first_paint_beside_ogrinfo", Open150k_BesideOgrinfo)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
    benchmark::RegisterBenchmark("Open150k/peak_memory", Open150k_PeakMemory)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
    benchmark::RegisterBenchmark("PrePass/150k", prePassOf, &bigDxf)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("PrePass/plan150k", prePassOf, &planDxf)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const int count : {10000, 20000})
        benchmark::RegisterBenchmark(("PrePass/linked_mtext_columns/" + std::to_string(count)).c_str(), prePassOf,
                                     [count]() -> const QString & { return linkedColumnsDxf(count); })
            ->Unit(benchmark::kMillisecond)->UseRealTime();
}

void registerRedrawRows()
{
    benchmark::RegisterBenchmark("Redraw25k/zoom_step", redraw, [](ddvue::Viewport &v, int i) {
        v.zoom(i % 2 ? 1 / 1.5 : 1.5);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Redraw25k/pan_step", redraw, [](ddvue::Viewport &v, int i) {
        v.pan(QPointF(i % 2 ? -40 : 40, i % 2 ? -25 : 25));
    })->Unit(benchmark::kMillisecond);
    for (const auto &[name, drawing] : {std::pair{"View150k", &drawing150k}, std::pair{"ViewPlan150k", &plan150k}}) {
        benchmark::RegisterBenchmark((std::string(name) + "/pan_step").c_str(), viewStep, drawing, [](ddvue::Viewport &v, int i) {
            v.pan(QPointF(i % 2 ? -40 : 40, i % 2 ? -25 : 25));
        })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
        benchmark::RegisterBenchmark((std::string(name) + "/zoom_step").c_str(), viewStep, drawing, [](ddvue::Viewport &v, int i) {
            v.zoom(i % 2 ? 1 / 1.5 : 1.5);
        })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
    }
    benchmark::RegisterBenchmark("Redraw25k/zoom_extents", redraw, [](ddvue::Viewport &v, int) {
        v.zoom(3);
        v.fit(bigDrawing().extents());
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    // Before anything else: the measuring process stays small.
    if (argc >= 3 && std::strcmp(argv[1], "--measure") == 0)
        return measure(argv + 2);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    workDir = &dir;
    if (argc == 3 && std::strcmp(argv[1], "--open-once") == 0)
        return openOnce(QFile::decodeName(argv[2]));
    // --write-150k FILE, --write-plan FILE: the drawings of 150 000
    // entities, for a look at them.
    if (argc == 3 && std::strcmp(argv[1], "--write-150k") == 0)
        return QFile::copy(bigDxf(), QFile::decodeName(argv[2])) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--write-plan") == 0)
        return QFile::copy(planDxf(), QFile::decodeName(argv[2])) ? 0 : 1;
    selfPath = QCoreApplication::applicationFilePath();
    registerOpenRows();
    registerRedrawRows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
