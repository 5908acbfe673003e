#pragma once
// The DWG → DXF helper: a Node process running our script dwg2dxf.mjs,
// started on first use and kept for the next drawing. Requests and answers
// are JSON lines over its stdin and stdout.
//
// The caller waits for each conversion (the viewer is disabled meanwhile),
// but never longer than the time limit: a helper that takes longer, dies or
// answers nonsense is ended, and the next conversion starts a fresh one. A
// helper that failed on a drawing is replaced too, because its state is not
// to be trusted after an error.

#include <QProcess>
#include <QString>

#include <chrono>
#include <memory>

namespace ddvue {

struct ConverterSetup {
    QString node;   // the Node executable
    QString script; // dwg2dxf.mjs
    std::chrono::milliseconds limit{30000}; // per drawing, start-up included
    // Where the program keeps what it ships: node and script are looked for
    // from here unless the environment names them.
    static ConverterSetup fromEnvironment(const QString &programFolder);
};

enum class ConversionStatus {
    Converted,
    Unavailable, // no Node or no script
    Failed,      // the helper refused the drawing, died or answered nonsense
    TimedOut,
};

struct Conversion {
    ConversionStatus status = ConversionStatus::Failed;
    QString detail; // the helper's words, for the log
};

class DwgConverter {
public:
    explicit DwgConverter(ConverterSetup setup);
    ~DwgConverter();
    DwgConverter(const DwgConverter &) = delete;
    DwgConverter &operator=(const DwgConverter &) = delete;

    const ConverterSetup &setup() const { return m_setup; }
    void setSetup(ConverterSetup setup);

    // Writes the DXF of `dwg` to `dxf` (which must not exist yet).
    Conversion convert(const QString &dwg, const QString &dxf);

    // The helper's process id while it runs, else 0.
    qint64 helperPid() const;
    // Ends the helper; the next conversion starts a new one.
    void stop();

private:
    bool start(std::chrono::steady_clock::time_point deadline, QString &detail);
    // One line from the helper; empty when none came before the deadline.
    QByteArray readLine(std::chrono::steady_clock::time_point deadline, bool &timedOut);

    ConverterSetup m_setup;
    std::unique_ptr<QProcess> m_process;
    qint64 m_nextId = 1;
};

} // namespace ddvue
