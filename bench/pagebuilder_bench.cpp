// SPDX-License-Identifier: MIT
// Folder pages built without a window as the folder list builds them:
// listing, page arithmetic, thumbnails, icons, size and type texts and the
// catalogue lookups, at side 80 with 100 items a page.
//
// - A folder of 100 DWG drawings, once with every thumbnail in the cache
//   (the page's own work) and once with an empty cache (each thumbnail made
//   by the thumbnail control from the drawing's stored preview); every
//   iteration of the empty-cache run starts from an empty cache.
// - A folder of 50 000 drawings: a page turn (the names read once, as the
//   list keeps them), beside the page's own work above; and its first page,
//   with a warm and an empty thumbnail cache, beside one read of the folder
//   (readdir and stat of every entry) and `ls -l DIR | head`.
//
// The file cache is warm: every drawing is read once before the
// measurements.
//
//   build/bench/bench_pagebuilder [--benchmark_repetitions=5]
//
// The drawings are copies of ../shared/fixtures/dwg, made in $TMPDIR (or
// /tmp), the large folder's as hard links to them, and removed at the end;
// without the fixtures or the built control library the benchmarks say why
// and measure nothing.

#include "main/browser/cataloguepage.h"
#include "main/browser/folderpagebuilder.h"
#include "main/browser/folderread.h"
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

#include <algorithm>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kDrawings = 100;
constexpr int kLargeFolder = 50000;
constexpr int kTurnPages = 5;  // a page turn goes round the first five pages

struct World {
    QTemporaryDir root;
    QString folder;  // kDrawings drawings
    QString large;   // kLargeFolder drawings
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

    // The large folder: a copy of each drawing, and hard links to them.
    w.large = w.root.path() + QStringLiteral("/设计院/档案/");
    QDir().mkpath(w.large);
    auto largeName = [&](int i) { return w.large + QStringLiteral("图纸-%1.dwg").arg(i, 5, 10, QChar(u'0')); };
    for (int i = 0; i < kLargeFolder; ++i) {
        const QString target = largeName(i);
        const bool made = i < drawings.size()
                              ? QFile::copy(fixtures + drawings[i], target)
                              : ::link(QFile::encodeName(largeName(i % drawings.size())).constData(),
                                       QFile::encodeName(target).constData()) == 0;
        if (!made) {
            w.problem = QStringLiteral("cannot make ") + target;
            return;
        }
    }
    // A folder changed within the last two seconds is read again at every
    // listing (its time could hide a change); this one was made a minute ago.
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 60;
    times[1] = times[0];
    utimensat(AT_FDCWD, QFile::encodeName(w.large).constData(), times, 0);
}

// A window that is not there: everything a build asks of it is ignored.
class NoWindow final : public sketra::PageHost {
public:
    void setBuildCommandsEnabled(bool) override {}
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
    Page(const QString &cacheRoot, const QString &folder)
    {
        state.AppFolder = g_world->app;
        state.ConnectionString = sketra::catalogue::connectionString(g_world->app);
        state.Settings.ThumbFolder = cacheRoot;
        state.Settings.ThumbWidth = 80;
        state.Settings.ThumbBack = true;
        state.Settings.PageSize = 100;
        // The filter a user starts with: the previewable types, 29 masks.
        state.Settings.FilterMode = sketra::FileFilter::Previewable;
        state.Settings.FilterFile = sketra::defaultFilterFile();
        state.CurrentFolder = folder;
        services.maker = &maker;
        services.texts = &texts;
        services.icons = &icons;
        services.catalogue = sketra::catalogueOpener(state);
    }
    // As the window asks for a page: the list takes the filter's pattern and
    // follows the folder, then the page is built.
    int build(qint16 wanted = 1)
    {
        files.setPattern(sketra::patternForFilter(state.Settings.FilterMode, state.Settings.FilterFile, files.pattern()));
        if (files.folder() != state.CurrentFolder)
            files.setFolder(state.CurrentFolder);
        qint16 page = wanted;
        sketra::FolderPageBuilder(state, model, files, host, services, builds).build(state.CurrentFolder, page);
        return model.rowCount();
    }
    QString cacheFolder() const
    {
        return state.Settings.ThumbFolder + sketra::ThumbnailCache::folderName(state.CurrentFolder);
    }
    int cached() const { return int(QDir(cacheFolder()).entryList({QStringLiteral("*.bmp")}, QDir::Files).size()); }

    sketra::AppState state;
    sketra::PageModel model{sketra::ListKind::Folder};
    int reads = 0;
    sketra::FileList files{[this](const QString &folder, const QString &pattern, sketra::FolderNames &names) {
        ++reads;
        return sketra::readFolder(folder, pattern, names);
    }};
    NoWindow host;
    sketra::ControlThumbnailMaker maker{g_world->control};
    sketra::LibraryFileTexts texts{com::ComPtr<brantel::_File>(new brantel::File())};
    sketra::ThemeTypeIcons icons;
    sketra::PageServices services;
    sketra::PageBuilds builds;
};

bool ready(benchmark::State &state)
{
    if (g_world->problem.isEmpty())
        return true;
    state.SkipWithError(g_world->problem.toStdString().c_str());
    return false;
}

// ---- A folder of 100 drawings ------------------------------------------------

void BM_FolderPage_Cached(benchmark::State &state)
{
    if (!ready(state))
        return;
    Page page(g_world->root.path() + QStringLiteral("/cache-warm/"), g_world->folder);
    page.build();  // fills the cache
    for (auto _ : state)
        benchmark::DoNotOptimize(page.build());
    if (page.model.rowCount() != kDrawings)
        state.SkipWithError("the page does not hold every drawing");
}
BENCHMARK(BM_FolderPage_Cached)->Unit(benchmark::kMillisecond);

void BM_FolderPage_EmptyCache(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QString cache = g_world->root.path() + QStringLiteral("/cache-empty/");
    qint64 made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(cache).removeRecursively();
        Page page(cache, g_world->folder);
        state.ResumeTiming();
        benchmark::DoNotOptimize(page.build());
        state.PauseTiming();
        const int now = page.cached();
        made += now;
        if (now != kDrawings) {
            state.SkipWithError("not every thumbnail was made and stored");
            break;
        }
        state.ResumeTiming();
    }
    // Thumbnails made and stored in each iteration.
    state.counters["thumbnails"] = benchmark::Counter(double(made), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FolderPage_EmptyCache)->Unit(benchmark::kMillisecond);

// ---- A folder of 50 000 drawings -----------------------------------------------

void BM_LargeFolder_PageTurn(benchmark::State &state)
{
    if (!ready(state))
        return;
    Page page(g_world->root.path() + QStringLiteral("/cache-large/"), g_world->large);
    for (qint16 p = 1; p <= kTurnPages; ++p)
        page.build(p);  // fills the cache for the pages turned to
    qint16 next = 1;
    for (auto _ : state) {
        next = qint16(next % kTurnPages + 1);
        benchmark::DoNotOptimize(page.build(next));
    }
    if (page.model.rowCount() != 100 || page.state.FolderFileCount != kLargeFolder)
        state.SkipWithError("the page does not hold what it should");
    // The folder is read once, when the list is pointed at it.
    state.counters["folder_reads"] = page.reads;
}
BENCHMARK(BM_LargeFolder_PageTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargeFolder_FirstPage_WarmCache(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QString cache = g_world->root.path() + QStringLiteral("/cache-large/");
    Page(cache, g_world->large).build(1);  // page 1's thumbnails are cached
    for (auto _ : state) {
        state.PauseTiming();
        Page page(cache, g_world->large);
        state.ResumeTiming();
        benchmark::DoNotOptimize(page.build(1));
        state.PauseTiming();
        if (page.reads != 1 || page.model.rowCount() != 100) {
            state.SkipWithError("the first page is not one read of the folder and 100 items");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeFolder_FirstPage_WarmCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargeFolder_FirstPage_EmptyCache(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QString cache = g_world->root.path() + QStringLiteral("/cache-large-empty/");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(cache).removeRecursively();
        Page page(cache, g_world->large);
        state.ResumeTiming();
        benchmark::DoNotOptimize(page.build(1));
        state.PauseTiming();
        if (page.cached() != 100) {
            state.SkipWithError("not every thumbnail of the page was made");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeFolder_FirstPage_EmptyCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// The references: one read of the folder, and what `ls -l` takes for it.

void BM_LargeFolder_ReaddirStat(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QByteArray path = QFile::encodeName(g_world->large);
    for (auto _ : state) {
        DIR *dir = ::opendir(path.constData());
        int files = 0;
        struct stat st{};
        while (const dirent *e = ::readdir(dir))
            files += ::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        ::closedir(dir);
        if (files != kLargeFolder)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_LargeFolder_ReaddirStat)->Unit(benchmark::kMillisecond)->UseRealTime();

// `ls -l DIR | head`: ls lists every entry, head reads ten lines.
void BM_LargeFolder_LsLHead(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QByteArray path = QFile::encodeName(g_world->large);
    for (auto _ : state) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        char *argv[] = {const_cast<char *>("ls"), const_cast<char *>("-l"), const_cast<char *>(path.constData()),
                        nullptr};
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            state.SkipWithError("cannot start ls");
            return;
        }
        int lines = 0;
        char buf[4096];
        for (ssize_t n; lines < 10 && (n = ::read(out[0], buf, sizeof buf)) > 0;)
            lines += int(std::count(buf, buf + n, '\n'));
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_LargeFolder_LsLHead)->Unit(benchmark::kMillisecond)->UseRealTime();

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
