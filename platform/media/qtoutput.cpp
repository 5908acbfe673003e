// SPDX-License-Identifier: MIT
#include "qtoutput.h"

#include "tonesource.h"

#include "platform/filenames/fileinfo.h"
#include "platform/filenames/fileurl.h"
#include "platform/filenames/shownname.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QTimer>
#include <QVideoWidget>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>

namespace media {

namespace {

// The tones a beep can have, as the classic beep call allows.
constexpr qint32 kLowestTone = 37;
constexpr qint32 kHighestTone = 32767;
constexpr int kToneRate = 44100;
// How long a wait may last beyond what the sound itself takes.
constexpr qint64 kGraceMs = 2000;
// A synchronous wave never holds the caller longer than this.
constexpr qint64 kLongestWaitMs = 10 * 60 * 1000;

// Runs the event loop until `finished` holds after `signal`, or the time is
// up. The time may be longer than one timer can wait (a beep of
// 2,147,483,647 ms and its grace): the timer is armed again until it is.
template <class Sender, class Signal>
void waitFor(Sender *sender, Signal signal, qint64 milliseconds, const std::function<bool()> &finished)
{
    if (finished())
        return;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (finished())
            loop.quit();
    });
    const QDeadlineTimer deadline(milliseconds);
    QTimer timer;
    timer.setSingleShot(true);
    auto arm = [&] { timer.start(int(std::min<qint64>(deadline.remainingTime(), INT_MAX))); };
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (deadline.hasExpired())
            loop.quit();
        else
            arm();
    });
    arm();
    loop.exec();
}

// Milliseconds that the wave file's samples last, read from its start.
std::optional<qint64> durationOf(QIODevice &f)
{
    // RIFF header, then chunks: "fmt " (byte rate at offset 8) and "data".
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    quint32 byteRate = 0;
    for (int guard = 0; guard < 64; ++guard) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = f.read(qMin<quint32>(size, 64));
            if (fmt.size() < 12)
                return std::nullopt;
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            f.seek(f.pos() + (size - quint32(fmt.size())) + (size & 1));
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return std::nullopt;
            return qint64(size) * 1000 / byteRate;
        } else {
            f.seek(f.pos() + size + (size & 1));
        }
    }
    return std::nullopt;
}

// The file: URL by which Qt's own readers reach a file this process holds
// open: its descriptor's name, plain ASCII whatever bytes the file's own
// name holds.
QUrl descriptorUrl(const QFile &file)
{
    return QUrl(QStringLiteral("file:///proc/self/fd/%1").arg(file.handle()));
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

std::optional<qint64> waveDuration(const QString &path)
{
    QFile f;
    if (!filenames::openForReading(path, f))
        return std::nullopt;
    return durationOf(f);
}

void QtOutput::stop()
{
    if (m_effect) {
        m_effect->stop();
        m_effect->deleteLater();
        m_effect.clear();
    }
}

void QtOutput::playWave(const QString &path, quint32 flags)
{
    if (!QCoreApplication::instance())
        return;
    if ((flags & NoStop) && m_effect && m_effect->isPlaying())
        return;
    stop();
    // Opened by the name's bytes, so that a name in GBK plays its own file:
    // Qt's reading of a name's URL would look for its U+FFFD spelling. The
    // sound reads the file through the open descriptor, which lives as
    // long as the sound.
    auto file = std::make_unique<QFile>();
    if (path.isEmpty() || !filenames::openForReading(path, *file))
        return;
    const std::optional<qint64> duration = durationOf(*file);
    if (!duration)
        return;
    m_effect = new QSoundEffect(QCoreApplication::instance());
    QFile *held = file.release();
    held->setParent(m_effect);
    m_effect->setSource(descriptorUrl(*held));
    m_effect->setLoopCount((flags & Loop) ? int(QSoundEffect::Infinite) : 1);
    m_effect->play();
    if (flags & (Asynchronous | Loop))
        return;
    QSoundEffect *effect = m_effect;
    // Until the sound has ended, or could not be played at all.
    waitFor(effect, &QSoundEffect::playingChanged, qMin(*duration + kGraceMs, kLongestWaitMs), [effect] {
        return effect->status() == QSoundEffect::Error
            || (effect->status() == QSoundEffect::Ready && !effect->isPlaying());
    });
}

void QtOutput::playVideo(const QString &path, bool fullScreen)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *window = new QVideoWidget();
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The name as every name is shown: a GBK name decoded as GBK.
    window->setWindowTitle(filenames::shownText(fileNameOf(path)));
    auto *player = new QMediaPlayer(window);
    // The file is opened by its name's bytes and handed over open: it is
    // the file of that name, never a command line, and a name in GBK is
    // never looked for under its U+FFFD spelling. It goes with the player.
    auto *file = new QFile;
    file->setParent(player);
    if (!player->isAvailable() || !filenames::openForReading(path, *file)) {
        delete window;
        return;
    }
    player->setAudioOutput(new QAudioOutput(player));
    player->setVideoOutput(window);
    player->setSourceDevice(file, filenames::fileUrl(path));
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, window, [window](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
            window->close();
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, window, [window] { window->close(); });
    if (fullScreen)
        window->showFullScreen();
    else
        window->show();
    player->play();
}

void QtOutput::tone(qint32 frequency, qint32 milliseconds)
{
    if (!QCoreApplication::instance() || frequency < kLowestTone || frequency > kHighestTone || milliseconds <= 0)
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(kToneRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    // Made as the sink pulls them: memory does not grow with the length.
    ToneSource samples(frequency, milliseconds, kToneRate);
    samples.open(QIODevice::ReadOnly);
    QAudioSink sink(device, format);
    sink.start(&samples);
    waitFor(&sink, &QAudioSink::stateChanged, qint64(milliseconds) + kGraceMs,
            [&sink] { return sink.state() == QAudio::IdleState || sink.state() == QAudio::StoppedState; });
    sink.stop();
}

} // namespace media
