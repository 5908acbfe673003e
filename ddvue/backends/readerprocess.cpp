#include "readerprocess.h"

#include "readeranswer.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

namespace ddvue {

namespace {

// No drawing is this large; an answer that says so is nonsense.
constexpr quint64 largestAnswer = quint64(8) << 30;

} // namespace

ReaderSetup ReaderSetup::fromEnvironment(const QString &programFolder)
{
    ReaderSetup setup;
    setup.program = qEnvironmentVariable("SKETRA_DDVUE_READER");
    if (setup.program.isEmpty())
        setup.program = programFolder + QStringLiteral("/ddvueread");
    return setup;
}

ReaderProcess::ReaderProcess(ReaderSetup setup) : m_setup(std::move(setup))
{
    m_limit.setSingleShot(true);
    QObject::connect(&m_limit, &QTimer::timeout, &m_context, [this] {
        end();
        finish({ReadStatus::TimedOut, {}, QStringLiteral("the reader took longer than its limit")});
    });
}

ReaderProcess::~ReaderProcess()
{
    cancel();
}

qint64 ReaderProcess::pid() const
{
    return m_process && m_process->state() != QProcess::NotRunning ? m_process->processId() : 0;
}

void ReaderProcess::start(const QByteArray &fileName, bool convertedDwg, Done done)
{
    cancel();
    m_done = std::move(done);
    m_head.clear();
    m_length.reset();
    m_payload = QByteArray();
    if (m_setup.program.isEmpty() || !QFileInfo(m_setup.program).isExecutable()) {
        finish({ReadStatus::Unavailable, {}, QStringLiteral("no reader program at ") + m_setup.program});
        return;
    }
    m_process = std::make_unique<QProcess>();
    QProcess &process = *m_process;
    process.setStandardInputFile(QProcess::nullDevice());
    // What the reader says on stderr is its own business; nothing reads it.
    process.setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &m_context, [this] { takeOutput(); });
    QObject::connect(&process, &QProcess::finished, &m_context, [this] { ended(); });
    QObject::connect(&process, &QProcess::errorOccurred, &m_context, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            const QString why = m_process->errorString();
            end();
            finish({ReadStatus::Unavailable, {}, why});
        }
    });
    process.start(m_setup.program, {QString::fromLatin1(convertedDwg ? "converted-dwg" : "dxf"),
                                    QString::fromLatin1(fileName.toBase64())});
    m_limit.start(m_setup.limit);
}

void ReaderProcess::cancel()
{
    ++m_reads;
    m_done = {};
    end();
}

void ReaderProcess::end()
{
    m_limit.stop();
    if (!m_process)
        return;
    QObject::disconnect(m_process.get(), nullptr, &m_context, nullptr);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    // Not deleted here: this may run inside one of the process's own signals.
    m_process.release()->deleteLater();
}

// The answer's bytes go straight from the process into the payload, which
// is allocated once at the length the header gives.
void ReaderProcess::takeOutput()
{
    QProcess &process = *m_process;
    while (process.bytesAvailable() > 0) {
        if (!m_length) {
            m_head += process.read(readeranswer::headerSize - m_head.size());
            bool bad = false;
            const std::optional<readeranswer::Header> header = readeranswer::parseHeader(m_head, bad);
            if (bad || (header && header->length > largestAnswer)) {
                end();
                finish({ReadStatus::Failed, {}, QStringLiteral("the reader answered nonsense")});
                return;
            }
            if (!header)
                continue;
            m_length = header->length;
            m_drawing = header->kind == readeranswer::Kind::Drawing;
            m_payload.reserve(qsizetype(*m_length));
            continue;
        }
        const qint64 wanted = qint64(*m_length) - m_payload.size();
        if (wanted == 0)
            break;
        const qint64 n = std::min(process.bytesAvailable(), wanted);
        const qsizetype had = m_payload.size();
        m_payload.resize(had + n);
        if (process.read(m_payload.data() + had, n) != n) {
            end();
            finish({ReadStatus::Failed, {}, QStringLiteral("the reader's answer could not be read")});
            return;
        }
    }
    if (!m_length || quint64(m_payload.size()) < *m_length)
        return;

    // Whole: the reader is done, whether or not it has ended yet.
    m_limit.stop();
    QObject::disconnect(m_process.get(), nullptr, &m_context, nullptr);
    ReadOutcome outcome;
    if (!m_drawing) {
        outcome = {ReadStatus::Refused, {}, QString::fromUtf8(m_payload)};
    } else if (std::optional<Drawing> drawing = Drawing::deserialise(m_payload)) {
        outcome = {ReadStatus::Read, std::move(drawing), {}};
    } else {
        outcome = {ReadStatus::Failed, {}, QStringLiteral("the reader's drawing did not come through whole")};
    }
    m_payload = QByteArray();
    finish(std::move(outcome));
}

void ReaderProcess::ended()
{
    takeOutput();
    if (!m_done || !m_process)
        return;
    const QString why = m_process->exitStatus() == QProcess::CrashExit
                            ? QStringLiteral("the reader crashed")
                            : QStringLiteral("the reader ended without an answer (exit code %1)").arg(m_process->exitCode());
    end();
    finish({ReadStatus::Failed, {}, why});
}

// The caller hears of it from the event loop, never from inside one of the
// process's signals: it may well destroy this object.
void ReaderProcess::finish(ReadOutcome outcome)
{
    m_limit.stop();
    auto result = std::make_shared<ReadOutcome>(std::move(outcome));
    QTimer::singleShot(0, &m_context, [this, result, done = std::exchange(m_done, {}), read = m_reads] {
        // A read started or cancelled since then has its own answer.
        if (done && read == m_reads)
            done(std::move(*result));
    });
}

ReadOutcome ReaderProcess::readNow(const ReaderSetup &setup, const QByteArray &fileName, bool convertedDwg)
{
    ReaderProcess reader(setup);
    std::optional<ReadOutcome> outcome;
    QEventLoop loop;
    reader.start(fileName, convertedDwg, [&](ReadOutcome o) {
        outcome = std::move(o);
        loop.quit();
    });
    if (!outcome)
        loop.exec();
    if (!outcome) { // the application is ending
        reader.cancel();
        return {ReadStatus::Failed, {}, QStringLiteral("the event loop ended before the reader")};
    }
    return std::move(*outcome);
}

} // namespace ddvue
