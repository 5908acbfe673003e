// SPDX-License-Identifier: MIT
#pragma once
// Page builds without a window, for the tests of the page builders and of
// what calls them: test doubles (a thumbnail maker that counts its calls, a
// host that records what a build asks of the window, fixed texts, icons and
// a catalogue held in memory) and the settings of the lists over scratch
// folders. Header only: the tests that use it link the browser layer.

#include "main/app/appstate.h"
#include "main/browser/folderpagebuilder.h"
#include "main/browser/folderread.h"
#include "main/browser/pagehost.h"
#include "main/browser/pageservices.h"
#include "main/browser/thumbframe.h"
#include "testenv.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>

namespace sketra::test {

inline QImage filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline void writeBmp(const QString &path, const QImage &image)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bmpBytes(image));
}

// Writes a green square of the asked size, unless told to fail.
class FakeMaker final : public ThumbnailMaker {
public:
    bool make(const QString &input, const QString &output, int width, int height) override
    {
        ++calls;
        inputs << input;
        outputExistedAtCall = outputExistedAtCall || QFileInfo::exists(output);
        if (fail)
            return false;
        writeBmp(output, filled(width, height, Qt::green));
        return true;
    }
    int calls = 0;
    bool fail = false;
    bool outputExistedAtCall = false;
    QStringList inputs;
};

class FakeTexts final : public FileTexts {
public:
    QString sizeText(qint64 bytes) override { return QString::number(bytes) + QStringLiteral(" B"); }
    QString typeName(const QString &path) override { return QStringLiteral("类型"); }
};

// Small icons are 16 × 16 blue, large ones 32 × 32 red.
class FakeIcons final : public TypeIcons {
public:
    QImage icon(const QString &name, bool small) override
    {
        names << name;
        return small ? filled(16, 16, Qt::blue) : filled(32, 32, Qt::red);
    }
    QStringList names;
};

class FakeCatalogue final : public CataloguePage {
public:
    explicit FakeCatalogue(const QHash<QString, ListAttributes> &rows, bool fail) : m_rows(rows), m_fail(fail) {}
    std::optional<ListAttributes> attributes(const QString &path) override
    {
        if (m_fail)
            throw std::runtime_error("database is locked");
        if (auto it = m_rows.constFind(path); it != m_rows.constEnd())
            return *it;
        return std::nullopt;
    }

private:
    QHash<QString, ListAttributes> m_rows;
    bool m_fail;
};

class FakeHost final : public PageHost {
public:
    void setBuildCommandsEnabled(bool on) override { record(QStringLiteral("build commands"), on); }
    void setToolbarEnabled(bool on) override { record(QStringLiteral("SmartUIToolbar"), on); }
    void setSearchEnabled(bool on) override { record(QStringLiteral("CommandSearch"), on); }
    void setPagingEnabled(ListKind list, bool on) override
    {
        record(list == ListKind::Folder ? QStringLiteral("paging folder") : QStringLiteral("paging search"), on);
    }
    void setStatus(const QString &panel, const QString &text) override { status[panel] = text; }
    void setProgress(int percent) override { progress << percent; }
    void setPageButtons(ListKind list, const PageButtons &state) override { buttons[int(list)] = state; ++buttonCalls; }
    void hidePreview() override { ++previewHidden; }
    void setBusy(bool busy) override { log << (busy ? QStringLiteral("busy") : QStringLiteral("idle")); }
    void showWindow() override { ++shown; }
    void yield() override
    {
        ++yields;
        if (onYield)
            onYield(yields);
    }
    void warn(const QString &text) override { warnings << text; }
    void listFinished(ListKind list) override { log << QStringLiteral("finished"); }

    // Controls by key; the tool bar is "SmartUIToolbar", the search buttons
    // "CommandSearch", the paging of a list "paging folder" or "paging search",
    // the commands a build turns off "build commands".
    std::map<QString, bool> enabled;
    std::map<QString, QString> status;
    std::map<int, PageButtons> buttons;
    QList<int> progress;
    QStringList log;
    QStringList warnings;
    int buttonCalls = 0;
    int previewHidden = 0;
    int shown = 0;
    int yields = 0;
    std::function<void(int)> onYield;

private:
    void record(const QString &key, bool on)
    {
        enabled[key] = on;
        log << (on ? QStringLiteral("on ") : QStringLiteral("off ")) + key;
    }
};

// Reads folders as the folder list does and counts the reads.
struct CountingReader {
    FolderReader reader()
    {
        return [this](const QString &folder, const QString &pattern, FolderNames &names) {
            ++reads;
            return readFolder(folder, pattern, names);
        };
    }
    int reads = 0;
};

// Dates a folder's last change a minute back: a folder changed just now is
// read again at every listing until its time is safely past (filelist.h).
inline void settle(const QString &folder)
{
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 60;
    times[1] = times[0];
    utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0);
}

// What a page build runs with: the doubles above and the builds' shared
// guards.
struct PageBuildWorld {
    // The program folder and the thumbnail cache in `dir`; thumbnails of side
    // 80 on their frame, `pageSize` items a page, every file shown.
    void prepare(AppState &state, const TestDir &dir, qint32 pageSize)
    {
        state.AppFolder = dir.mkdir("app");
        state.Settings.ThumbFolder = dir.path("cache/");
        state.Settings.ThumbWidth = 80;
        state.Settings.ThumbBack = true;
        state.Settings.PageSize = pageSize;
        state.Settings.FilterMode = FileFilter::AllFiles;
    }
    // The scaled frame "skbk.tmp" in the program folder: without it no new
    // thumbnail is made.
    static void drawFrame(const AppState &state)
    {
        writeBmp(state.AppFolder + "skbk.tmp", filled(100, 100, Qt::gray));
    }
    // The doubles as a build's services; no catalogue.
    PageServices services()
    {
        PageServices s;
        s.maker = &maker;
        s.texts = &texts;
        s.icons = &icons;
        return s;
    }

    FakeHost host;
    FakeMaker maker;
    FakeTexts texts;
    FakeIcons icons;
    PageBuilds builds;
};

} // namespace sketra::test
