// SPDX-License-Identifier: MIT
// GetThumbNail of the thumbnail control, as the page builders call it, each
// row beside its reference in the same run:
//
// - 1 000 DWG drawings with an 8-bit preview into 80 × 80 BMP files, in
//   this process, beside a floor that only reads each preview's bytes and
//   writes a BMP's bytes (counters floor_ms and ratio);
// - one DWG drawing at a time into the page's work file;
// - pictures into 80 × 80: a 12-megapixel JPEG and two 6000 × 6000 PNGs (8
//   bits a channel with photograph-like grain, and 16 bits a channel):
//     InProcess_*: GetThumbNail in this process beside libvips called in
//       this process (vips_thumbnail, saved as PPM: uncompressed, as our
//       BMP), counters libvips_ms and ratio;
//     Process_*: our small command bench_thumbnailone (one thumbnail, as
//       the control makes it, then exit) beside `vipsthumbnail IN --size
//       80x80 -o OUT.ppm`, each a process of its own, counters
//       vipsthumbnail_ms and ratio; and the peak resident size of each
//       (from the kernel's accounting of the finished child, started from a
//       small process of this program's, see run()): peak_MiB of the whole
//       process and above_MiB, its peak above the same program's peak for
//       an 80 × 80 JPEG;
// - a DGN drawing of 10 000 elements into 80 × 80.
//
//   build/bench/bench_thumbnail [--benchmark_filter=Dwg1000] [--benchmark_repetitions=5]
//
// The drawings and pictures are made here, in a temporary folder, each the
// first time a row needs it; the DGN drawing by GDAL's ogr2ogr (without it
// that benchmark says so).

#include "thumbnail/control/thumbnailctrl.h"
#include "thumbnail/converter/magickruntime.h"

#include "tests/thumbnail/support/dgnfixture.h"
#include "tests/thumbnail/support/dwgfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <Magick++.h>
#undef signals // GLib names a field "signals"
#include <vips/vips.h>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstring>
#include <memory>

extern char **environ;

namespace {

namespace fx = sketra::test::dwg;

QTemporaryDir *workDir = nullptr;
QString selfPath;
QString dgnProblem;

QString work(const QString &name) { return workDir->path() + u'/' + name; }

// Drawings of the batch row, each with its own preview.
constexpr int batchSize = 1000;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// One row of a photograph-like picture: smooth gradients with grain.
void photoRow(uchar *p, int y, int width, int height, QRandomGenerator &random)
{
    for (int x = 0; x < width; ++x) {
        const int grain = int(random.bounded(24));
        *p++ = uchar((x * 255 / width + grain) & 0xFF);
        *p++ = uchar((y * 255 / height + grain) & 0xFF);
        *p++ = uchar(((x + y) * 255 / (width + height) + grain) & 0xFF);
    }
}

// A photograph-like JPEG (a few megabytes at quality 90).
QByteArray photograph(int width, int height)
{
    thumbnail::converter::ensureStarted();
    QByteArray pixels(qsizetype(width) * height * 3, Qt::Uninitialized);
    QRandomGenerator random{42u};
    for (int y = 0; y < height; ++y)
        photoRow(reinterpret_cast<uchar *>(pixels.data()) + qsizetype(y) * width * 3, y, width, height, random);
    Magick::Image image(size_t(width), size_t(height), "RGB", Magick::CharPixel, pixels.constData());
    image.quality(90);
    Magick::Blob blob;
    image.write(&blob, "JPEG");
    return QByteArray(static_cast<const char *>(blob.data()), qsizetype(blob.length()));
}

void pngChunk(QFile &file, const char *type, const QByteArray &data)
{
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    const QByteArray body = QByteArray(type, 4) + data;
    char crc[4];
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))), crc);
    file.write(length, 4);
    file.write(body);
    file.write(crc, 4);
}

// A width × height RGB PNG written row by row, with every row filtered
// "up" as encoders do for photographs: 8 bits a channel of photograph-like
// grain, or 16 bits a channel of the same rows widened.
void writePng(const QString &path, int width, int height, int bits)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr(13, '\0');
    qToBigEndian(quint32(width), ihdr.data());
    qToBigEndian(quint32(height), ihdr.data() + 4);
    ihdr[8] = char(bits);
    ihdr[9] = 2;
    pngChunk(file, "IHDR", ihdr);

    const int bytes = bits / 8;
    QByteArray rgb(qsizetype(width) * 3, '\0'), previous(qsizetype(width) * 3 * bytes + 1, '\0');
    QByteArray row(previous.size(), '\0');
    QByteArray out(1 << 20, '\0');
    QRandomGenerator random{7u};
    z_stream z{};
    deflateInit(&z, 6);
    auto pump = [&](int mode) {
        do {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, mode);
            if (const qsizetype n = out.size() - qsizetype(z.avail_out))
                pngChunk(file, "IDAT", out.left(n));
        } while (z.avail_out == 0);
    };
    QByteArray raw(previous.size() - 1, '\0');
    for (int y = 0; y < height; ++y) {
        photoRow(reinterpret_cast<uchar *>(rgb.data()), y, width, height, random);
        for (qsizetype i = 0; i < rgb.size(); ++i)
            for (int k = 0; k < bytes; ++k)
                raw[i * bytes + k] = rgb[i];
        row[0] = 2; // "up": the difference to the row above
        for (qsizetype i = 0; i < raw.size(); ++i)
            row[i + 1] = char(raw[i] - previous[i + 1]);
        std::copy(raw.cbegin(), raw.cend(), previous.begin() + 1);
        z.next_in = reinterpret_cast<Bytef *>(row.data());
        z.avail_in = uInt(row.size());
        pump(Z_NO_FLUSH);
    }
    pump(Z_FINISH);
    deflateEnd(&z);
    pngChunk(file, "IEND", {});
}

// 10 000 elements: lines, shapes and texts spread over a plan of 100 × 60 m.
void writeDgn(const QString &path)
{
    std::vector<sketra::test::dgn::Row> rows;
    QRandomGenerator random{11u};
    for (int i = 0; i < 10000; ++i) {
        const int x = random.bounded(100000), y = random.bounded(60000), d = 200 + random.bounded(3000);
        switch (i % 4) {
        case 0:
        case 1:
            rows.push_back({QStringLiteral("LINESTRING (%1 %2, %3 %4, %5 %6)").arg(x).arg(y).arg(x + d).arg(y).arg(x + d).arg(y + d / 2),
                            "PEN(c:#ff0000)"});
            break;
        case 2:
            rows.push_back({QStringLiteral("POLYGON ((%1 %2, %3 %2, %3 %4, %1 %4, %1 %2))").arg(x).arg(y).arg(x + d).arg(y + d),
                            ""});
            break;
        default:
            rows.push_back({QStringLiteral("POINT (%1 %2)").arg(x).arg(y), "LABEL(t:\"A-101 图号\",s:400g)"});
            break;
        }
    }
    dgnProblem = sketra::test::dgn::write(path, rows);
}

void makeFixtures()
{
    QDir().mkpath(work("dwg"));
    QDir().mkpath(work("batch"));
    QDir().mkpath(work("batch-floor"));
    for (int i = 0; i < batchSize; ++i)
        writeFile(work(QStringLiteral("dwg/%1.dwg").arg(i, 4, 10, QChar(u'0'))), fx::withPreview(fx::drawingPreview(QSize(184, 97), i)));
}

// The pictures compared with libvips, by the benchmarks' argument.
const char *const pictures[] = {"photo.jpg", "photo8.png", "photo16.png"};

// Each fixture is made the first time a row asks for it.
QString fixture(const QString &name)
{
    static QSet<QString> made;
    if (!made.contains(name)) {
        made.insert(name);
        if (name == u"photo.jpg")
            writeFile(work(name), photograph(4000, 3000));
        else if (name == u"tiny.jpg")
            writeFile(work(name), photograph(80, 80));
        else if (name == u"photo8.png")
            writePng(work(name), 6000, 6000, 8);
        else if (name == u"photo16.png")
            writePng(work(name), 6000, 6000, 16);
        else if (name == u"plan.dgn")
            writeDgn(work(name));
    }
    return work(name);
}

QString drawingName(int i) { return work(QStringLiteral("dwg/%1.dwg").arg(i, 4, 10, QChar(u'0'))); }

void GetThumbNail_Dwg8Bit(benchmark::State &state)
{
    thumbnail::CThumbNailCtrl control;
    const QString out = work("skth.tmp");
    int i = 0;
    for (auto _ : state) {
        if (!control.GetThumbNail(drawingName(i), out, 80, 80, thumbnail::PicOutFormat::BMP))
            state.SkipWithError("GetThumbNail failed");
        i = (i + 1) % batchSize;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetThumbNail_Dwg8Bit)->Unit(benchmark::kMicrosecond);

// What making a drawing's thumbnail cannot go below: the preview's bytes
// read from the drawing, and a BMP of the frame's size written under the
// output's name. The bytes written are the same for every drawing: no
// decoding, no scaling, nothing asked of the file system but the opens.
bool floorOnce(const QByteArray &drawing, const QByteArray &output, const QByteArray &bmp)
{
    char buffer[65536];
    const int in = ::open(drawing.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    ssize_t n;
    while ((n = ::read(in, buffer, sizeof buffer)) > 0) {
    }
    ::close(in);
    const int out = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return false;
    const bool written = ::write(out, bmp.constData(), size_t(bmp.size())) == bmp.size();
    return ::close(out) == 0 && written && n == 0;
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Times `ours` as the row's time and `reference` right before it, once per
// iteration; the counters give the reference's mean (REFERENCE_ms) and the
// mean of the ratios pair by pair, which holds on a machine whose speed
// drifts. Either returning false stops the row with `problem`.
void beside(benchmark::State &state, const char *reference, const std::function<bool()> &theirs,
            const std::function<bool()> &ours, const std::function<void()> &beforeEach = {})
{
    double referenceSum = 0, ratioSum = 0;
    for (auto _ : state) {
        if (beforeEach)
            beforeEach();
        const auto t0 = Clock::now();
        const bool theirsOk = theirs();
        const auto t1 = Clock::now();
        const bool oursOk = ours();
        const auto t2 = Clock::now();
        if (!theirsOk || !oursOk) {
            state.SkipWithError(theirsOk ? "ours failed" : "the reference failed");
            return;
        }
        state.SetIterationTime(seconds(t1, t2));
        referenceSum += seconds(t0, t1);
        ratioSum += seconds(t1, t2) / seconds(t0, t1);
    }
    state.counters[std::string(reference) + "_ms"] = 1000 * referenceSum / double(state.iterations());
    state.counters["ratio"] = ratioSum / double(state.iterations());
}

// 1 000 drawings with an 8-bit preview into 80 × 80 BMP files of their own
// that are not there yet (as a folder's cache fills), in this process, each
// batch right after its floor on the same drawings. The outputs of both are
// removed between batches, untimed. Each side writes into a folder of its
// own: in one folder the second side would always add its names to a folder
// already holding the first side's thousand.
void Dwg1000_GetThumbNail_BesideFloor(benchmark::State &state)
{
    thumbnail::CThumbNailCtrl control;
    // Both sides get their names made before the clock runs.
    QStringList drawings, outputs;
    std::vector<QByteArray> drawingBytes, outputBytes, floorOutputs;
    for (int i = 0; i < batchSize; ++i) {
        drawings << drawingName(i);
        drawingBytes.push_back(QFile::encodeName(drawingName(i)));
        outputs << work(QStringLiteral("batch/%1.bmp").arg(i, 4, 10, QChar(u'0')));
        outputBytes.push_back(QFile::encodeName(outputs.back()));
        floorOutputs.push_back(QFile::encodeName(work(QStringLiteral("batch-floor/%1.bmp").arg(i, 4, 10, QChar(u'0')))));
    }
    const QByteArray bmp = QByteArray(54 + 80 * 80 * 3, '\x7f');
    beside(
        state, "floor",
        [&] {
            bool ok = true;
            for (int i = 0; i < batchSize; ++i)
                ok = floorOnce(drawingBytes[size_t(i)], floorOutputs[size_t(i)], bmp) && ok;
            return ok;
        },
        [&] {
            bool ok = true;
            for (int i = 0; i < batchSize; ++i)
                ok = control.GetThumbNail(drawings[i], outputs[i], 80, 80, thumbnail::PicOutFormat::BMP) && ok;
            return ok;
        },
        [&] {
            for (int i = 0; i < batchSize; ++i) {
                ::unlink(floorOutputs[size_t(i)].constData());
                ::unlink(outputBytes[size_t(i)].constData());
            }
        });
    state.SetItemsProcessed(state.iterations() * batchSize);
}
BENCHMARK(Dwg1000_GetThumbNail_BesideFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

// libvips in this process, as the control calls it: the picture read from
// its file as a source and shrunk on load into 80 × 80, then saved
// uncompressed. The control blocks every saver of the libvips it loads (it
// never saves through libvips); this row lets the PPM saver through.
bool libvipsThumbnail(const QString &in, const QString &out)
{
    static const bool started = VIPS_INIT("bench_thumbnail") == 0;
    if (!started)
        return false;
    vips_operation_block_set("VipsForeignSavePpm", FALSE);
    VipsSource *source = vips_source_new_from_file(QFile::encodeName(in).constData());
    VipsImage *image = nullptr;
    const bool shrunk = source
        && vips_thumbnail_source(source, &image, 80, "height", 80, "size", VIPS_SIZE_DOWN, nullptr) == 0;
    const bool saved = shrunk && vips_image_write_to_file(image, QFile::encodeName(out).constData(), nullptr) == 0;
    if (image)
        g_object_unref(image);
    if (source)
        g_object_unref(source);
    if (!saved)
        std::fprintf(stderr, "libvips: %s\n", vips_error_buffer());
    vips_error_clear();
    return saved;
}

void InProcess_GetThumbNail_BesideLibvips(benchmark::State &state)
{
    thumbnail::CThumbNailCtrl control;
    const QString in = fixture(pictures[state.range(0)]);
    beside(
        state, "libvips", [&] { return libvipsThumbnail(in, work("libvips-tn.ppm")); },
        [&] { return control.GetThumbNail(in, work("ours-tn.bmp"), 80, 80, thumbnail::PicOutFormat::BMP); });
    state.SetLabel(pictures[state.range(0)]);
}
BENCHMARK(InProcess_GetThumbNail_BesideLibvips)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();

void GetThumbNail_Jpeg12Mp_JpegOut(benchmark::State &state)
{
    thumbnail::CThumbNailCtrl control;
    const QString in = fixture("photo.jpg");
    for (auto _ : state)
        if (!control.GetThumbNail(in, work("photo-tn.jpg"), 80, 80, thumbnail::PicOutFormat::JPG))
            state.SkipWithError("GetThumbNail failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetThumbNail_Jpeg12Mp_JpegOut)->Unit(benchmark::kMillisecond);

void GetThumbNail_Dgn10k(benchmark::State &state)
{
    const QString plan = fixture("plan.dgn");
    if (!dgnProblem.isEmpty()) {
        state.SkipWithError(qPrintable(dgnProblem));
        return;
    }
    thumbnail::CThumbNailCtrl control;
    for (auto _ : state)
        if (!control.GetThumbNail(plan, work("plan.bmp"), 80, 80, thumbnail::PicOutFormat::BMP))
            state.SkipWithError("GetThumbNail failed");
    state.SetLabel("10 000 elements");
}
BENCHMARK(GetThumbNail_Dgn10k)->Unit(benchmark::kMillisecond);

struct Child {
    bool ok = false;
    double peakMiB = 0;
};

// Runs a program to its end; its peak resident size from the kernel. The
// program is started by this program in its --measure role, a small
// process: a child's peak counts the memory of the process that started it
// until it runs its own program, and the benchmark process is large.
Child run(const std::vector<QByteArray> &args)
{
    QProcess measure;
    QStringList arguments{"--measure"};
    for (const QByteArray &a : args)
        arguments << QFile::decodeName(a);
    measure.start(selfPath, arguments);
    if (!measure.waitForFinished(600000) || measure.exitStatus() != QProcess::NormalExit)
        return {};
    const QList<QByteArray> words = measure.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 2)
        return {};
    return {words[0] == "0", words[1].toDouble() / 1024.0};
}

// --measure PROGRAM ARG...: runs the program, then prints its exit status
// and its peak resident size in KiB.
int measure(char **argv)
{
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
        return 1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    std::printf("%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128, usage.ru_maxrss);
    return 0;
}

Child runVips(const QString &in, const QString &out)
{
    return run({"vipsthumbnail", QFile::encodeName(in), "--size", "80x80", "-o", QFile::encodeName(out)});
}

Child runOurs(const QString &in, const QString &out)
{
    return run({SKETRA_THUMBNAIL_ONE, QFile::encodeName(in), QFile::encodeName(out)});
}

void Process_ThumbnailOne_BesideVipsthumbnail(benchmark::State &state)
{
    const QString in = fixture(pictures[state.range(0)]);
    beside(
        state, "vipsthumbnail", [&] { return runVips(in, work("vips-tn.ppm")).ok; },
        [&] { return runOurs(in, work("one-tn.bmp")).ok; });
    state.SetLabel(pictures[state.range(0)]);
}
BENCHMARK(Process_ThumbnailOne_BesideVipsthumbnail)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();

// Peak memory of one thumbnail in a process of its own: ours (range 1 = 0)
// and vipsthumbnail's (1), for the picture of range 0 (-1: the DGN drawing).
void Process_PeakMemory(benchmark::State &state)
{
    const bool vips = state.range(1) == 1;
    const QString in = state.range(0) < 0 ? fixture("plan.dgn") : fixture(pictures[state.range(0)]);
    const QString tiny = fixture("tiny.jpg");
    auto once = [&](const QString &file) { return vips ? runVips(file, work("vips-mem.ppm")) : runOurs(file, work("one-mem.bmp")); };
    double peak = 0, base = 0;
    for (auto _ : state) {
        const Child child = once(in);
        const Child startUp = once(tiny);
        if (!child.ok || !startUp.ok)
            state.SkipWithError("the process failed");
        peak = std::max(peak, child.peakMiB);
        base = std::max(base, startUp.peakMiB);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["above_MiB"] = peak - base;
    state.SetLabel(QStringLiteral("%1 %2").arg(vips ? "vipsthumbnail" : "bench_thumbnailone", QFileInfo(in).fileName()).toStdString());
}
BENCHMARK(Process_PeakMemory)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Args({-1, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
    selfPath = QCoreApplication::applicationFilePath();
    // The children's offscreen applications want a runtime folder.
    QDir().mkpath(work("runtime"));
    QFile::setPermissions(work("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(work("runtime")));
    makeFixtures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
