// The drawing viewer control:
//
// - opening each fixture DWG with the helper already running (conversion
//   and reading, a cold cache each time), the first open that starts the
//   helper as well, and beside them the reference of a second open that the
//   cache answers;
// - peak memory of the program and of the helper after opening them all;
// - redrawing a generated drawing of 25 000 entities at 1600 × 1000 after a
//   zoom step and after a pan step, and zoom extents of it.

#include "ddvue/backends/dwgconverter.h"
#include "ddvue/backends/dxfreader.h"
#include "ddvue/document/document.h"
#include "ddvue/view/scenepainter.h"
#include "ddvue/view/viewpicture.h"

#include "tests/ddvue/support/dxfmaker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir *workDir = nullptr;

ddvue::ConverterSetup helper()
{
    ddvue::ConverterSetup setup;
    setup.node = QStandardPaths::findExecutable(QStringLiteral("node"));
    setup.script = QStringLiteral(SKETRA_BIN_DIR "/dwg2dxf/dwg2dxf.mjs");
    return setup;
}

QStringList fixtures()
{
    QDir dir(QStringLiteral(SKETRA_FIXTURES "/dwg"));
    QStringList paths;
    for (const QString &name : dir.entryList({QStringLiteral("*.dwg")}, QDir::Files))
        paths << dir.filePath(name);
    return paths;
}

ddvue::DxfCache freshCache()
{
    return ddvue::DxfCache(workDir->path() + QStringLiteral("/cache-") + QUuid::createUuid().toString(QUuid::Id128));
}

// Peak resident memory of a process in MB, from /proc.
double peakMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

void openWithHelperRunning(benchmark::State &state, const QString &path)
{
    ddvue::DwgConverter converter(helper());
    {
        ddvue::Document warm(converter, freshCache());
        warm.load(fixtures().front());
    }
    bool ok = true;
    for (auto _ : state) {
        ddvue::Document document(converter, freshCache());
        ok = !document.load(path) && ok;
    }
    state.SetLabel(ok ? "converted" : "not converted: shows its preview");
}

void firstOpen(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        ddvue::DwgConverter converter(helper());
        ddvue::Document document(converter, freshCache());
        benchmark::DoNotOptimize(document.load(path));
    }
}

void cachedOpen(benchmark::State &state, const QString &path)
{
    ddvue::DwgConverter converter(helper());
    ddvue::Document document(converter, ddvue::DxfCache(workDir->path() + QStringLiteral("/shared-cache")));
    document.load(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(document.load(path));
}

void peakMemory(benchmark::State &state)
{
    double helperPeak = 0;
    for (auto _ : state) {
        ddvue::DwgConverter converter(helper());
        for (const QString &path : fixtures()) {
            ddvue::Document document(converter, freshCache());
            document.load(path);
            // The helper is replaced after a failure; read each one's peak.
            if (const qint64 pid = converter.helperPid())
                helperPeak = std::max(helperPeak, peakMb(pid));
        }
    }
    const double program = peakMb(QCoreApplication::applicationPid());
    state.counters["program_MB"] = program;
    state.counters["helper_MB"] = helperPeak;
    state.counters["sum_MB"] = program + helperPeak;
}

// ---- Redraw -----------------------------------------------------------

const ddvue::Drawing &bigDrawing()
{
    static const ddvue::Drawing drawing = [] {
        const QString path = workDir->path() + QStringLiteral("/25000.dxf");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(sketra::test::dxf::manyEntities(25000)) < 0)
            qFatal("cannot write the drawing");
        file.close();
        ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(path));
        if (!read.drawing || read.drawing->size() != 25000)
            qFatal("the generated drawing did not read back whole");
        return std::move(*read.drawing);
    }();
    return drawing;
}

constexpr QSize screen(1600, 1000);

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

// 60 % lines, 25 % circles, 15 % texts.
const ddvue::Drawing &drawing150k()
{
    static const ddvue::Drawing drawing = [] {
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
        const QString path = workDir->path() + QStringLiteral("/150000.dxf");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(maker.bytes()) < 0)
            qFatal("cannot write the drawing");
        file.close();
        ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(path));
        if (!read.drawing || read.drawing->size() != 150000)
            qFatal("the 150 000 entities did not read back whole");
        return std::move(*read.drawing);
    }();
    return drawing;
}

constexpr QSize wide(1600, 1000);

// One step of the view as the window paints it: a pan moves the kept
// picture and paints the strips it uncovers.
void viewStep(benchmark::State &state, const std::function<void(ddvue::Viewport &, int)> &step)
{
    const ddvue::Drawing &drawing = drawing150k();
    ddvue::ScenePainter scene;
    ddvue::ViewPicture picture;
    ddvue::Viewport view(wide, {}, 1);
    view.fit(drawing.extents());
    picture.paint(scene, drawing, view);
    int i = 0;
    for (auto _ : state) {
        step(view, i++);
        benchmark::DoNotOptimize(picture.paint(scene, drawing, view).constBits());
    }
    state.counters["entities"] = double(drawing.size());
}

void registerAll()
{
    for (const QString &path : fixtures()) {
        const std::string name = QFileInfo(path).completeBaseName().toStdString();
        benchmark::RegisterBenchmark(("Open/helper_running/" + name).c_str(), openWithHelperRunning, path)
            ->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark(("Open/first_with_helper_start/" + name).c_str(), firstOpen, path)
            ->Unit(benchmark::kMillisecond)->Iterations(2);
        benchmark::RegisterBenchmark(("Open/reference_cached/" + name).c_str(), cachedOpen, path)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Open/peak_memory_all_fixtures", peakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("Redraw25k/zoom_step", redraw, [](ddvue::Viewport &v, int i) {
        v.zoom(i % 2 ? 1 / 1.5 : 1.5);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Redraw25k/pan_step", redraw, [](ddvue::Viewport &v, int i) {
        v.pan(QPointF(i % 2 ? -40 : 40, i % 2 ? -25 : 25));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("View150k/pan_step", viewStep, [](ddvue::Viewport &v, int i) {
        v.pan(QPointF(i % 2 ? -40 : 40, i % 2 ? -25 : 25));
    })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
    benchmark::RegisterBenchmark("View150k/zoom_step", viewStep, [](ddvue::Viewport &v, int i) {
        v.zoom(i % 2 ? 1 / 1.5 : 1.5);
    })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
    benchmark::RegisterBenchmark("Redraw25k/zoom_extents", redraw, [](ddvue::Viewport &v, int) {
        v.zoom(3);
        v.fit(bigDrawing().extents());
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    workDir = &dir;
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
