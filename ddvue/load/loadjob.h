// SPDX-License-Identifier: MIT
#pragma once
// One load of a drawing, carried through the event loop: the window that
// asked for it goes on meanwhile. A DXF goes to the reader program; a DWG
// is converted first (or found in the cache of converted drawings) and its
// DXF goes to the reader. When the first converter fails on a drawing, or
// writes a DXF that cannot be read, the second one is asked. A DWG that ends up unread is shown by its stored
// preview picture, and the load fails, so that the caller can say so.
//
// Each step runs in a process of its own with its time limit; cancelling
// the load ends whichever runs. The drawing is opened once, when the load
// starts, and every step reads that open file: a file renamed over the
// drawing meanwhile is never read in its place, nor in part.

#include "ddvue/backends/dwgconverter.h"
#include "ddvue/backends/dxfcache.h"
#include "ddvue/backends/readerprocess.h"
#include "ddvue/document/document.h"
#include "ddvue/errors.h"
#include "ddvue/load/loadsetup.h"

#include <QFile>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace ddvue {

enum class LoadStage { Converting, ConvertingAgain, Reading };

struct LoadOutcome {
    std::optional<Failure> failure; // nothing when the drawing was read
    QString detail;                 // the helpers' or the reader's words
    Shown shown;
    // The DXF the drawing was read from, held open: saving as DXF writes
    // what is shown, whatever happens to the file by that name later.
    std::shared_ptr<QFile> dxf;
};

class LoadJob {
public:
    using Done = std::function<void(LoadOutcome)>;

    LoadJob(DwgConverter &converter, DwgConverter &secondConverter, ReaderSetup reader, DxfCache cache);
    ~LoadJob();
    LoadJob(const LoadJob &) = delete;
    LoadJob &operator=(const LoadJob &) = delete;

    // Starts loading `path`; `done` is called once, from the event loop, or
    // from cancel().
    void start(const QString &path, Done done);
    // Starts loading `path` and waits for the outcome in an event loop of
    // its own; a load whose waiting the application ends (by quitting) is
    // cancelled.
    LoadOutcome run(const QString &path);
    // Ends the step under way; `done` hears Failure::Cancelled at once.
    void cancel();
    bool running() const { return bool(m_done); }

    // Told of each step as it begins.
    std::function<void(LoadStage)> stageChanged;

private:
    void loadDwg();
    void convert(DwgConverter &converter, LoadStage stage);
    void converted(const Conversion &conversion, bool second);
    void readConverted();
    void read(const QString &dxf, std::shared_ptr<QFile> file, bool convertedDwg);
    void readDone(ReadOutcome outcome);
    void fail(Failure failure, const QString &detail);
    void finish(LoadOutcome outcome);
    void finishSoon(LoadOutcome outcome);
    void stage(LoadStage stage);

    DwgConverter &m_converter;
    DwgConverter &m_secondConverter;
    ReaderSetup m_readerSetup;
    DxfCache m_cache;
    std::unique_ptr<ReaderProcess> m_reader;
    QObject m_context;
    Done m_done;
    quint64 m_runs = 0; // loads started or cancelled

    Shown m_shown;
    QString m_entry;   // the cache entry of a DWG
    QString m_scratch; // what a converter writes to
    bool m_fromCache = false;
    std::optional<Conversion> m_firstFailure;
    // Why the first converter's DXF could not be read.
    std::optional<QString> m_unreadable;
    // The drawing as opened when the load started, until the load ends:
    // the converters and the reader read this file, never its name again.
    std::shared_ptr<QFile> m_source;
    std::shared_ptr<QFile> m_dxf; // the DXF under way to the reader
};

// Loads `path` into `document` and waits for it, letting the event loop
// run meanwhile: for callers without an event-driven flow of their own
// (tools, tests). Nothing on success; the failure otherwise, with the
// helpers' or the reader's words in `detail`.
std::optional<Failure> loadNow(Document &document, const QString &path, const LoadSetup &setup, DxfCache cache,
                               QString *detail = nullptr);

} // namespace ddvue
