// GetThumbNail of the thumbnail control, as the page builders call it:
//
// - DWG drawings with an 8-bit preview into 80 × 80 BMP files (the folder
//   page's thumbnails), over 100 drawings with a warm file cache;
// - a 12-megapixel JPEG into 80 × 80, as BMP and as JPEG, side by side with
//   Debian's `vipsthumbnail` on the same file (a process per picture, as a
//   shell would run it; its start-up alone is measured on an 80 × 80 JPEG).
//
// The drawings and pictures are made here, in a temporary folder.

#include "thumbnail/control/thumbnailctrl.h"
#include "thumbnail/converter/magickruntime.h"

#include "tests/thumbnail/support/dwgfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <Magick++.h>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <memory>

extern char **environ;

namespace {

namespace fx = sketra::test::dwg;

QTemporaryDir *workDir = nullptr;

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

// A photograph-like 4000 × 3000 picture: smooth gradients with grain, so
// that it compresses like a photograph (a few megabytes at quality 90).
QByteArray photograph(int width, int height)
{
    thumbnail::converter::ensureStarted();
    QByteArray pixels(qsizetype(width) * height * 3, Qt::Uninitialized);
    QRandomGenerator random{42u};
    char *p = pixels.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(24));
            *p++ = char((x * 255 / width + grain) & 0xFF);
            *p++ = char((y * 255 / height + grain) & 0xFF);
            *p++ = char(((x + y) * 255 / (width + height) + grain) & 0xFF);
        }
    Magick::Image image(size_t(width), size_t(height), "RGB", Magick::CharPixel, pixels.constData());
    image.quality(90);
    Magick::Blob blob;
    image.write(&blob, "JPEG");
    return QByteArray(static_cast<const char *>(blob.data()), qsizetype(blob.length()));
}

void makeFixtures()
{
    QDir().mkpath(work("dwg"));
    for (int i = 0; i < 100; ++i)
        writeFile(work(QStringLiteral("dwg/%1.dwg").arg(i, 3, 10, QChar(u'0'))), fx::withPreview(drawingPreview(i)));
    writeFile(work("photo.jpg"), photograph(4000, 3000));
    writeFile(work("tiny.jpg"), photograph(80, 80));
}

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

// vipsthumbnail IN --size 80x80 -o OUT, one process per picture.
bool runVips(const QString &in, const QString &out)
{
    const QByteArray inName = QFile::encodeName(in), outName = QFile::encodeName(out);
    std::vector<char *> argv{const_cast<char *>("vipsthumbnail"), const_cast<char *>(inName.constData()),
                             const_cast<char *>("--size"), const_cast<char *>("80x80"),
                             const_cast<char *>("-o"), const_cast<char *>(outName.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "vipsthumbnail", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Vipsthumbnail_Jpeg12Mp(benchmark::State &state)
{
    for (auto _ : state)
        if (!runVips(work("photo.jpg"), work("vips-tn.jpg")))
            state.SkipWithError("vipsthumbnail did not run");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Vipsthumbnail_Jpeg12Mp)->Unit(benchmark::kMillisecond)->UseRealTime();

void Vipsthumbnail_StartUpOnly(benchmark::State &state)
{
    for (auto _ : state)
        if (!runVips(work("tiny.jpg"), work("vips-tiny.jpg")))
            state.SkipWithError("vipsthumbnail did not run");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Vipsthumbnail_StartUpOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    workDir = &dir;
    makeFixtures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
