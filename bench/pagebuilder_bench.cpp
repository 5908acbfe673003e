// One folder page of 100 DWG drawings at side 80, built without a window as
// the folder list builds it: listing, page arithmetic, thumbnails, icons,
// size and type texts and the catalogue lookups. Once with every thumbnail
// in the cache, once with an empty cache (each thumbnail made by the
// thumbnail control from the drawing's stored preview). The file cache is
// warm: every drawing is read once before the measurements.
//
//   build/bench/bench_pagebuilder [--benchmark_repetitions=5]
//
// The drawings are copies of ../shared/fixtures/dwg, made in $TMPDIR (or
// /tmp) and removed at the end; without the fixtures or the built control
// library the benchmarks say why and measure nothing.

#include "main/browser/cataloguepage.h"
#include "main/browser/folderpagebuilder.h"
#include "main/browser/shellservices.h"
#include "main/browser/thumbframe.h"
#include "main/browser/thumbnailcache.h"
#include "main/catalogue/catalogue.h"
#include "thumbnail/control/idthumbnail.h"
#include "platform/com/activation.h"
#include "utility/core/file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDrawings = 100;

struct World {
    QTemporaryDir root;
    QString folder;
    QString app;
    com::ComPtr<com::IDispatch> control;
    QString problem;
};

World *g_world = nullptr;

com::ComPtr<com::IDispatch> createControl(const QString &library)
{
    const com::LibraryExports &lib = com::loadLibrary(library);
    const com::TypeLibInfo *info = lib.typeLib ? lib.typeLib() : nullptr;
    if (!info)
        return {};
    for (const com::CoClassInfo &c : info->classes) {
        if (c.progId != QLatin1String(thumbnail::ThumbNailProgId))
            continue;
        void *factory = nullptr;
        if (!com::succeeded(lib.getClassObject(c.clsid, com::IID_IClassFactory, &factory)) || !factory)
            return {};
        auto cf = com::ComPtr<com::IClassFactory>::adopt(static_cast<com::IClassFactory *>(factory));
        void *object = nullptr;
        if (!com::succeeded(cf->CreateInstance(nullptr, com::IID_IDispatch, &object)) || !object)
            return {};
        return com::ComPtr<com::IDispatch>::adopt(static_cast<com::IDispatch *>(object));
    }
    return {};
}

void setUp(World &w)
{
    const QString fixtures = QStringLiteral(SKETRA_FIXTURES "/dwg/");
    const QStringList drawings = QDir(fixtures).entryList({QStringLiteral("*.dwg")}, QDir::Files, QDir::Name);
    if (drawings.isEmpty()) {
        w.problem = QStringLiteral("no drawings in ") + fixtures;
        return;
    }
    try {
        w.control = createControl(QStringLiteral(SKETRA_BIN_DIR "/libthumbnail.so"));
    } catch (const com::Error &e) {
        w.problem = e.description;
    }
    if (!w.control) {
        w.problem = QStringLiteral("the thumbnail control cannot be created: ") + w.problem;
        return;
    }
    w.app = w.root.path() + QStringLiteral("/app/");
    w.folder = w.root.path() + QStringLiteral("/设计院/总图/");
    QDir().mkpath(w.app);
    QDir().mkpath(w.folder);
    QFile::copy(QStringLiteral(SKETRA_BIN_DIR "/imageDB.dat"), w.app + QStringLiteral("imageDB.dat"));
    QImage frame(100, 100, QImage::Format_RGB32);
    frame.fill(Qt::lightGray);
    QFile skbk(w.app + QStringLiteral("skbk.tmp"));
    if (skbk.open(QIODevice::WriteOnly))
        skbk.write(sketra::bmpBytes(frame));
    for (int i = 0; i < kDrawings; ++i) {
        const QString target = w.folder + QStringLiteral("图纸-%1.dwg").arg(i, 3, 10, QChar(u'0'));
        QFile::copy(fixtures + drawings[i % drawings.size()], target);
        QFile f(target);
        if (f.open(QIODevice::ReadOnly))
            f.readAll();  // warm the file cache
    }
}

// A window that is not there: everything a build asks of it is ignored.
class NoWindow final : public sketra::PageHost {
public:
    void setCommandEnabled(const QString &, bool) override {}
    void setToolbarEnabled(bool) override {}
    void setSearchEnabled(bool) override {}
    void setPagingEnabled(sketra::ListKind, bool) override {}
    void setStatus(const QString &, const QString &) override {}
    void setProgress(int) override {}
    void setPageButtons(sketra::ListKind, const sketra::PageButtons &) override {}
    void hidePreview() override {}
    void setBusy(bool) override {}
    void showWindow() override {}
    void yield() override {}
    void warn(const QString &) override {}
    void listFinished(sketra::ListKind) override {}
};

struct Page {
    explicit Page(const QString &cacheRoot)
    {
        state.AppFolder = g_world->app;
        state.ConnectionString = sketra::catalogue::connectionString(g_world->app);
        state.Settings.ThumbFolder = cacheRoot;
        state.Settings.ThumbWidth = 80;
        state.Settings.ThumbBack = true;
        state.Settings.PageSize = 100;
        state.Settings.FilterMode = sketra::FileFilter::Drawings;
        state.CurrentFolder = g_world->folder;
        files.setFolder(g_world->folder);
        services.maker = &maker;
        services.texts = &texts;
        services.icons = &icons;
        services.catalogue = sketra::catalogueOpener(state);
    }
    int build()
    {
        qint16 page = 1;
        sketra::FolderPageBuilder(state, model, files, host, services, builds).build(state.CurrentFolder, page);
        return model.rowCount();
    }

    sketra::AppState state;
    sketra::PageModel model{sketra::ListKind::Folder};
    sketra::FileList files;
    NoWindow host;
    sketra::ControlThumbnailMaker maker{g_world->control};
    sketra::LibraryFileTexts texts{com::ComPtr<brantel::_File>(new brantel::File())};
    sketra::ThemeTypeIcons icons;
    sketra::PageServices services;
    sketra::PageBuilds builds;
};

void BM_FolderPage_Cached(benchmark::State &state)
{
    if (!g_world->problem.isEmpty()) {
        state.SkipWithError(g_world->problem.toStdString().c_str());
        return;
    }
    Page page(g_world->root.path() + QStringLiteral("/cache-warm/"));
    page.build();  // fills the cache
    for (auto _ : state)
        benchmark::DoNotOptimize(page.build());
    if (page.model.rowCount() != kDrawings)
        state.SkipWithError("the page does not hold every drawing");
}
BENCHMARK(BM_FolderPage_Cached)->Unit(benchmark::kMillisecond);

void BM_FolderPage_EmptyCache(benchmark::State &state)
{
    if (!g_world->problem.isEmpty()) {
        state.SkipWithError(g_world->problem.toStdString().c_str());
        return;
    }
    int run = 0;
    qsizetype made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString cache = g_world->root.path() + QStringLiteral("/cache-%1/").arg(run++);
        Page page(cache);
        state.ResumeTiming();
        benchmark::DoNotOptimize(page.build());
        state.PauseTiming();
        const QString folder = cache + sketra::ThumbnailCache::folderName(g_world->folder);
        made = QDir(folder).entryList({QStringLiteral("*.bmp")}, QDir::Files).size();
        state.ResumeTiming();
    }
    // Every drawing's thumbnail was made and stored.
    state.counters["thumbnails"] = double(made);
}
BENCHMARK(BM_FolderPage_EmptyCache)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    World world;
    g_world = &world;
    setUp(world);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_world = nullptr;
    return 0;
}
