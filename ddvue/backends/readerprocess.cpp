// SPDX-License-Identifier: MIT
#include "readerprocess.h"

#include "childprocess.h"
#include "readeranswer.h"

#include "platform/filenames/fileinfo.h"
#include "platform/filenames/heldfolder.h"
#include "platform/filenames/ownfiles.h"
#include "platform/filenames/shownname.h"

#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ddvue {

namespace {

// No drawing is this large; an answer that says so is nonsense.
constexpr quint64 largestAnswer = quint64(8) << 30;
// The most read from the pipe in one call.
constexpr qsizetype readPiece = qsizetype(1) << 24;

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
    m_head = QByteArray(readeranswer::headerSize, '\0');
    m_headFilled = 0;
    m_length.reset();
    m_payload = QByteArray();
    if (m_setup.program.isEmpty() || !filenames::isProgramFile(m_setup.program)) {
        finish({ReadStatus::Unavailable, {}, QStringLiteral("no reader program at ") + filenames::shownText(m_setup.program)});
        return;
    }
    // The reader is started by a path QProcess can carry, also from a
    // program folder named in GBK.
    const filenames::HeldFolder folder(filenames::folderOf(m_setup.program));
    const QString program = folder.pathFor(QStringView(m_setup.program).mid(m_setup.program.lastIndexOf(u'/') + 1));
    // The answer comes through a pipe of our own and is read straight into
    // its place: no copy of it is kept on the way.
    // Only our end waits on nothing: the reader writes as a program writes
    // to its standard output.
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        finish({ReadStatus::Failed, {}, QStringLiteral("no pipe for the reader's answer")});
        return;
    }
    ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
    m_answer = pipe[0];
    const int answerEnd = pipe[1];
    m_process = std::make_unique<QProcess>();
    QProcess &process = *m_process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // What the reader says on stderr is its own business; nothing reads it.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([answerEnd] {
        // In the child, before the reader runs: its standard output is the
        // pipe (the copy dup2 makes is kept across exec).
        ::dup2(answerEnd, STDOUT_FILENO);
    });
    QObject::connect(&process, &QProcess::finished, &m_context, [this] { ended(); });
    QObject::connect(&process, &QProcess::errorOccurred, &m_context, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            const QString why = m_process->errorString();
            end();
            finish({ReadStatus::Unavailable, {}, why});
        }
    });
    QStringList arguments;
    if (m_setup.memoryLimit > 0)
        arguments << QStringLiteral("--memory-limit") << QString::number(m_setup.memoryLimit);
    arguments << QString::fromLatin1(convertedDwg ? "converted-dwg" : "dxf") << QString::fromLatin1(fileName.toBase64());
    process.start(program, arguments);
    ::close(answerEnd);
    if (!m_process) // it did not start
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_answer, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &m_context, [this] { takeOutput(); });
    m_limit.start(m_setup.limit);
}

void ReaderProcess::cancel()
{
    ++m_reads;
    m_done = {};
    end();
}

void ReaderProcess::closeAnswer()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        // Not deleted here: this may run inside the notifier's own signal.
        m_notifier.release()->deleteLater();
    }
    if (m_answer >= 0)
        ::close(std::exchange(m_answer, -1));
}

void ReaderProcess::end()
{
    m_limit.stop();
    closeAnswer();
    endProcess(m_process, &m_context);
}

// Reads what the pipe holds now: the header into its own few bytes, the
// payload straight into its place, allocated once at the length the header
// gives. False when the answer turns out to be no answer; `closed` when
// the reader closed its end.
bool ReaderProcess::drain(bool &closed)
{
    closed = false;
    for (;;) {
        char *into = nullptr;
        qsizetype room = 0;
        const qsizetype had = m_payload.size();
        if (!m_length) {
            into = m_head.data() + m_headFilled;
            room = readeranswer::headerSize - m_headFilled;
        } else {
            room = std::min(qsizetype(*m_length) - had, readPiece);
            if (room == 0)
                return true;
            m_payload.resize(had + room);
            into = m_payload.data() + had;
        }
        const ssize_t n = ::read(m_answer, into, size_t(room));
        if (m_length)
            m_payload.resize(had + std::max<qsizetype>(n, 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        if (n == 0) {
            closed = true;
            return true;
        }
        if (m_length)
            continue;
        m_headFilled += n;
        bool bad = false;
        const std::optional<readeranswer::Header> header =
            readeranswer::parseHeader(QByteArrayView(m_head.constData(), m_headFilled), bad);
        if (bad || (header && header->length > largestAnswer))
            return false;
        if (header) {
            m_length = header->length;
            m_kind = header->kind;
            m_payload.reserve(qsizetype(*m_length));
        }
    }
}

void ReaderProcess::takeOutput()
{
    if (m_answer < 0)
        return;
    bool closed = false;
    if (!drain(closed)) {
        end();
        finish({ReadStatus::Failed, {}, QStringLiteral("the reader answered nonsense")});
        return;
    }
    if (!m_length || quint64(m_payload.size()) < *m_length) {
        // Closed before the answer was whole: the reader's end says why.
        if (closed)
            closeAnswer();
        return;
    }

    // Whole: the reader is done, whether or not it has ended yet.
    m_limit.stop();
    closeAnswer();
    QObject::disconnect(m_process.get(), nullptr, &m_context, nullptr);
    ReadOutcome outcome;
    if (m_kind != readeranswer::Kind::Drawing) {
        const ReadStatus status = m_kind == readeranswer::Kind::TooLarge      ? ReadStatus::TooManyEntities
                                  : m_kind == readeranswer::Kind::OutOfMemory ? ReadStatus::TooMuchMemory
                                                                              : ReadStatus::Refused;
        outcome = {status, {}, QString::fromUtf8(m_payload)};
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
