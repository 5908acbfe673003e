// SPDX-License-Identifier: MIT
#pragma once
// A DWG → DXF helper: a Node process running one of our converter scripts
// (dwg2dxf.mjs, or dxfrw2dxf.mjs for drawings the first one fails on),
// started on first use and kept for the next drawing. Requests and answers
// are JSON lines over its stdin and stdout; the helper gives every drawing a
// fresh instance of its converter, so no drawing inherits another's state.
//
// A conversion runs through the event loop and is never waited for past its
// time limit: a helper that takes longer, dies or answers nonsense is ended,
// and the next conversion starts a fresh one.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace ddvue {

struct ConverterSetup {
    QString node;   // the Node executable
    QString script; // dwg2dxf.mjs or dxfrw2dxf.mjs
    // Per drawing, start-up included. A minute: some drawings take the
    // converter long (one whose spatial index it writes out as a hundred
    // megabytes of hex takes 16 s on an idle machine), and the user can
    // give a load up at any time.
    std::chrono::milliseconds limit{60000};
    // The helpers the program ships, found from `programFolder` unless the
    // environment names others (SKETRA_DDVUE_NODE; SKETRA_DDVUE_HELPER for
    // the first, SKETRA_DDVUE_HELPER2 for the second).
    static ConverterSetup fromEnvironment(const QString &programFolder);
    static ConverterSetup secondFromEnvironment(const QString &programFolder);
};

enum class ConversionStatus {
    Converted,
    Unavailable, // no Node or no script
    Damaged,     // the converter found the file itself broken
    Failed,      // the converter failed on the drawing, died or answered nonsense
    TimedOut,
};

struct Conversion {
    ConversionStatus status = ConversionStatus::Failed;
    QString detail;     // the helper's words, for the log
    qint64 leftOut = 0; // entities of the drawing that the DXF does not hold
};

class DwgConverter {
public:
    using Done = std::function<void(Conversion)>;

    explicit DwgConverter(ConverterSetup setup);
    ~DwgConverter();
    DwgConverter(const DwgConverter &) = delete;
    DwgConverter &operator=(const DwgConverter &) = delete;

    const ConverterSetup &setup() const { return m_setup; }
    void setSetup(ConverterSetup setup);

    // Writes the DXF of `dwg` to `dxf` (which must not exist yet); a load
    // names its drawing by the /proc entry of the file it holds open
    // (filenames::descriptorPath), which the helper, our child, opens as
    // that very file. `done` is called once, from the event loop, unless
    // the conversion is cancelled first. One conversion at a time: a new one
    // cancels the one under way.
    void convert(const QString &dwg, const QString &dxf, Done done);
    // Converts and waits for the answer, letting the event loop run
    // meanwhile: for callers without an event-driven flow of their own.
    Conversion convertNow(const QString &dwg, const QString &dxf);
    // Gives up the conversion under way: the helper is ended and `done` is
    // not called.
    void cancel();

    // The helper's process id while it runs, else 0.
    qint64 helperPid() const;
    // Ends the helper; the next conversion starts a new one.
    void stop();

private:
    enum class State { Idle, Starting, Converting };
    bool available() const;
    void startHelper();
    void send();
    void takeLines();
    void answered(const QByteArray &line);
    void ended();
    void finish(Conversion conversion);

    ConverterSetup m_setup;
    std::unique_ptr<QProcess> m_process;
    QTimer m_limit;
    QObject m_context; // the event connections end with this object
    State m_state = State::Idle;
    qint64 m_nextId = 1;
    qint64 m_id = 0;
    QString m_dwg;
    QString m_dxf;
    Done m_done;
};

} // namespace ddvue
