// SPDX-License-Identifier: MIT
#pragma once
// Reading a DXF file in the reader program (ddvueread, beside the control's
// library): one process per file, started with an argument vector and the
// open file as its standard input, watched through the event loop, ended
// when it takes longer than its limit or when the caller gives up. GDAL
// runs there and never in the caller's process; a reader that loops for
// ever or dies costs that one drawing.

#include "ddvue/backends/readeranswer.h"
#include "ddvue/document/drawing.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QProcess;
class QSocketNotifier;

namespace ddvue {

inline constexpr std::chrono::milliseconds dxfReadLimit{30000};

struct ReaderSetup {
    QString program; // ddvueread
    std::chrono::milliseconds limit = dxfReadLimit;
    // The address space the reader may take, in bytes; 0 leaves it to the
    // reader's own rule (a share of the machine's memory).
    qint64 memoryLimit = 0;
    // The reader beside the control's library, unless SKETRA_DDVUE_READER
    // names another.
    static ReaderSetup fromEnvironment(const QString &programFolder);
};

enum class ReadStatus {
    Read,
    Refused,     // the reader found no drawing in the file
    TooManyEntities, // the drawing's inserts make more entities than are read
    TooMuchMemory,   // reading the drawing needs more than the reader's memory
    TimedOut,
    Failed,      // the reader died or answered nonsense
    Unavailable, // no reader program
};

struct ReadOutcome {
    ReadStatus status = ReadStatus::Failed;
    std::optional<Drawing> drawing;
    QString detail; // the reader's words, for the log
};

class ReaderProcess {
public:
    using Done = std::function<void(ReadOutcome)>;

    explicit ReaderProcess(ReaderSetup setup);
    // Ends the reader if it still runs.
    ~ReaderProcess();
    ReaderProcess(const ReaderProcess &) = delete;
    ReaderProcess &operator=(const ReaderProcess &) = delete;

    // Reads the file open on `file` (the caller's: it stays open here, and
    // the reader reads that file, whatever becomes of its name meanwhile);
    // `convertedDwg` as for readDxf. `done` is called once, from the event
    // loop, unless the read is cancelled first; it may destroy this object.
    void start(int file, bool convertedDwg, Done done);
    // Ends the reader; `done` is not called.
    void cancel();
    // The reader's process id while it runs, else 0.
    qint64 pid() const;

    // Opens the file of that name (its bytes), reads it and waits for the
    // answer, letting the event loop run meanwhile: for callers without an
    // event-driven flow of their own. A name that reaches no regular file
    // is refused as the reader refuses it.
    static ReadOutcome readNow(const ReaderSetup &setup, const QByteArray &fileName, bool convertedDwg);

private:
    // Ends the process, quietly.
    void end();
    void closeAnswer();
    bool drain(bool &closed);
    void takeOutput();
    void ended();
    void finish(ReadOutcome outcome);

    ReaderSetup m_setup;
    std::unique_ptr<QProcess> m_process;
    int m_answer = -1; // our end of the pipe the answer comes through
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_limit;
    QObject m_context; // the event connections end with this object
    QByteArray m_head;
    qsizetype m_headFilled = 0;
    std::optional<quint64> m_length;
    QByteArray m_payload;
    readeranswer::Kind m_kind = readeranswer::Kind::Refused;
    Done m_done;
    quint64 m_reads = 0; // reads started or cancelled
};

} // namespace ddvue
