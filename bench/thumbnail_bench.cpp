// GetThumbNail of the thumbnail control, as the page builders call it, and
// beside Debian's `vipsthumbnail` on the same pictures in the same run:
//
// - DWG drawings with an 8-bit preview into 80 × 80 BMP files (the folder
//   page's thumbnails), over 100 drawings with a warm file cache;
// - a 12-megapixel JPEG into 80 × 80, as BMP and as JPEG;
// - two 6000 × 6000 PNGs into 80 × 80: 8 bits a channel with photograph-like
//   grain, and 16 bits a channel (more than the picture converter may hold);
// - a DGN drawing of 10 000 elements into 80 × 80.
//
// Time: GetThumbNail in this process against `vipsthumbnail IN --size 80x80`
// as a process of its own (its start-up alone is measured on an 80 × 80
// JPEG, to take off). Memory: one thumbnail in a fresh process of ours
// (this program with --one IN, an offscreen application as the control
// has in the program) against one `vipsthumbnail`, the peak resident size
// of each from the kernel's accounting of the finished child (started from
// a small process of this program's, see run()), reported as
// counters: peak_MiB of the whole process and above_MiB, its peak above the
// same program's peak for an 80 × 80 JPEG.
//
//   build/bench/bench_thumbnail [--benchmark_filter=Png]
//
// The drawings and pictures are made here, in a temporary folder; the DGN
// drawing by GDAL's ogr2ogr (without it that benchmark says so).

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
#include <QTemporaryDir>
#include <QtEndian>

#include <Magick++.h>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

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

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A preview like the ones CAD programs store: 184 × 97, 8 bits, a dark
// ground with lines in a few colours.
QImage drawingPreview(int seed)
{
    QImage image(184, 97, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, (i * 7) & 0xFF, 255 - i);
    table[0] = qRgb(33, 40, 48);
    image.setColorTable(table);
    image.fill(0);
    QRandomGenerator random{quint32(seed)};
    for (int line = 0; line < 40; ++line) {
        const int y = random.bounded(97), x0 = random.bounded(184), colour = 1 + random.bounded(255);
        for (int x = x0; x < std::min(184, x0 + 60); ++x)
            image.setPixel(x, y, uint(colour));
    }
    return image;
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
    for (int i = 0; i < 100; ++i)
        writeFile(work(QStringLiteral("dwg/%1.dwg").arg(i, 3, 10, QChar(u'0'))), fx::withPreview(drawingPreview(i)));
    writeFile(work("photo.jpg"), photograph(4000, 3000));
    writeFile(work("tiny.jpg"), photograph(80, 80));
    writePng(work("photo8.png"), 6000, 6000, 8);
    writePng(work("photo16.png"), 6000, 6000, 16);
    writeDgn(work("plan.dgn"));
}

// The pictures compared with vipsthumbnail, by the benchmarks' argument.
const char *const pictures[] = {"photo.jpg", "photo8.png", "photo16.png"};

void GetThumbNail_Dwg8Bit(benchmark::State &state)
{
    thumbnail::CThumbNailCtrl control;
    QStringList drawings;
    for (const QString &name : QDir(work("dwg")).entryList({"*.dwg"}))
        drawings << work("dwg/" + name);
    const QString out = work("skth.tmp");
    qsizetype i = 0;
    for (auto _ : state) {
        if (!control.GetThumbNail(drawings[i], out, 80, 80, thumbnail::PicOutFormat::BMP))
            state.SkipWithError("GetThumbNail failed");
        i = (i + 1) % drawings.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetThumbNail_Dwg8Bit)->Unit(benchmark::kMicrosecond);

void GetThumbNail_Jpeg12Mp(benchmark::State &state)
{
    thumbnail::CThumbNailCtrl control;
    const auto format = thumbnail::PicOutFormat(state.range(0));
    const QString out = work(format == thumbnail::PicOutFormat::BMP ? "photo.bmp" : "photo-tn.jpg");
    for (auto _ : state)
        if (!control.GetThumbNail(work("photo.jpg"), out, 80, 80, format))
            state.SkipWithError("GetThumbNail failed");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(format == thumbnail::PicOutFormat::BMP ? "BMP out" : "JPEG out");
}
BENCHMARK(GetThumbNail_Jpeg12Mp)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void GetThumbNail_Png36Mp(benchmark::State &state)
{
    thumbnail::CThumbNailCtrl control;
    const QString in = work(pictures[state.range(0)]);
    for (auto _ : state)
        if (!control.GetThumbNail(in, work("png.bmp"), 80, 80, thumbnail::PicOutFormat::BMP))
            state.SkipWithError("GetThumbNail failed");
    state.SetLabel(pictures[state.range(0)]);
}
BENCHMARK(GetThumbNail_Png36Mp)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

void GetThumbNail_Dgn10k(benchmark::State &state)
{
    if (!dgnProblem.isEmpty()) {
        state.SkipWithError(qPrintable(dgnProblem));
        return;
    }
    thumbnail::CThumbNailCtrl control;
    for (auto _ : state)
        if (!control.GetThumbNail(work("plan.dgn"), work("plan.bmp"), 80, 80, thumbnail::PicOutFormat::BMP))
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

Child runOurs(const QString &in) { return run({QFile::encodeName(selfPath), "--one", QFile::encodeName(in)}); }

// vipsthumbnail IN --size 80x80 -o OUT, one process per picture.
void Vipsthumbnail(benchmark::State &state)
{
    const QString in = work(pictures[state.range(0)]);
    for (auto _ : state)
        if (!runVips(in, work("vips-tn.jpg")).ok)
            state.SkipWithError("vipsthumbnail did not run");
    state.SetLabel(pictures[state.range(0)]);
}
BENCHMARK(Vipsthumbnail)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void Vipsthumbnail_StartUpOnly(benchmark::State &state)
{
    for (auto _ : state)
        if (!runVips(work("tiny.jpg"), work("vips-tiny.jpg")).ok)
            state.SkipWithError("vipsthumbnail did not run");
}
BENCHMARK(Vipsthumbnail_StartUpOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak memory of one thumbnail in a process of its own: ours (range 1 = 0)
// and vipsthumbnail's (1), for the picture of range 0.
void PeakMemory(benchmark::State &state)
{
    const bool vips = state.range(1) == 1;
    const QString in = work(state.range(0) < 0 ? QStringLiteral("plan.dgn") : QString::fromLatin1(pictures[state.range(0)]));
    auto once = [&](const QString &file) { return vips ? runVips(file, work("vips-mem.jpg")) : runOurs(file); };
    double peak = 0, base = 0;
    for (auto _ : state) {
        const Child child = once(in);
        const Child startUp = once(work("tiny.jpg"));
        if (!child.ok || !startUp.ok)
            state.SkipWithError("the process failed");
        peak = std::max(peak, child.peakMiB);
        base = std::max(base, startUp.peakMiB);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["above_MiB"] = peak - base;
    state.SetLabel(QStringLiteral("%1 %2").arg(vips ? "vipsthumbnail" : "GetThumbNail", QFileInfo(in).fileName()).toStdString());
}
BENCHMARK(PeakMemory)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Args({-1, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// --one IN: one thumbnail, as a child of the benchmarks above.
int oneThumbnail(const QString &in)
{
    thumbnail::CThumbNailCtrl control;
    const QString out = QDir::tempPath() + QStringLiteral("/one-%1.bmp").arg(QCoreApplication::applicationPid());
    const bool ok = control.GetThumbNail(in, out, 80, 80, thumbnail::PicOutFormat::BMP);
    QFile::remove(out);
    return ok ? 0 : 1;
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
    if (argc == 3 && QByteArray(argv[1]) == "--one")
        return oneThumbnail(QFile::decodeName(argv[2]));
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
