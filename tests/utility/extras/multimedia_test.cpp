// SPDX-License-Identifier: MIT
// Multimedia: what reaches the audio output through a recording double, and
// Qt Multimedia's output where no sound device exists.

#include "utility/extras/multimedia.h"

#include "platform/media/qtoutput.h"
#include "platform/media/tonesource.h"

#include "rawnames.h"
#include "testenv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QVideoWidget>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using brantel::Multimedia;
using brantel::PlaySoundOption;
using sketra::test::TestDir;
using sketra::test::decoyOf;
using sketra::test::kGbkTest;
using sketra::test::textOf;

class RecordingOutput final : public media::Output {
public:
    void playWave(const QString &path, quint32 flags) override { calls << QStringLiteral("wave %1|%2").arg(flags).arg(path); }
    void playVideo(const QString &path, bool fullScreen) override
    {
        calls << QStringLiteral("video %1|%2").arg(fullScreen ? "full" : "window", path);
    }
    void tone(qint32 frequency, qint32 milliseconds) override { calls << QStringLiteral("tone %1 %2").arg(frequency).arg(milliseconds); }
    QStringList calls;
};

// A mono 16-bit wave file of `milliseconds` of silence at 8000 Hz.
QByteArray wave(int milliseconds)
{
    const quint32 data = quint32(8000 * 2 * milliseconds / 1000);
    QByteArray b("RIFF----WAVEfmt ");
    char field[4];
    const auto u32 = [&](quint32 v) { qToLittleEndian(v, field); b.append(field, 4); };
    const auto u16 = [&](quint16 v) { qToLittleEndian(v, field); b.append(field, 2); };
    u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    b.append("data");
    u32(data);
    b.append(QByteArray(int(data), '\0'));
    qToLittleEndian(quint32(b.size() - 8), b.data() + 4);
    return b;
}

TEST(Multimedia, EachCallReachesTheOutputWithItsArgumentsWhole)
{
    const auto out = std::make_shared<RecordingOutput>();
    const auto mm = com::make<Multimedia>(out);
    mm->PlaySound("/声音/a b.wav", PlaySoundOption::BeLoop);
    mm->PlaySound("/x.wav", PlaySoundOption::NoStop);
    mm->PlayAVI("/视频/my clip \"1\"; rm -rf x.avi", true);
    mm->PlayAVI("/v.avi", false);
    mm->BeepSing(440, 250);
    EXPECT_EQ(out->calls, QStringList({"wave 9|/声音/a b.wav", "wave 16|/x.wav",
                                       "video full|/视频/my clip \"1\"; rm -rf x.avi", "video window|/v.avi",
                                       "tone 440 250"}));
}

TEST(QtOutput, AWaveFilesDurationComesFromItsHeader)
{
    TestDir dir;
    EXPECT_EQ(media::waveDuration(dir.write("a.wav", wave(250))), 250);
    // A name in GBK is its own file, not the one of its U+FFFD spelling.
    dir.write(QString::fromUtf8(decoyOf(kGbkTest)) + ".wav", wave(500));
    EXPECT_EQ(media::waveDuration(dir.write(textOf(kGbkTest) + ".wav", wave(300))), 300);
    EXPECT_FALSE(media::waveDuration(dir.write("b.wav", "RIFF")));
    EXPECT_FALSE(media::waveDuration(dir.write("c.wav", "not a wave at all")));
    EXPECT_FALSE(media::waveDuration(dir.path("missing.wav")));
}

qint16 sineAt(qint64 index, double frequency = 440, double rate = 44100)
{
    return qint16(std::lround(12000 * std::sin(2 * M_PI * std::fmod(frequency * double(index), rate) / rate)));
}

// A beep's samples are made as the sink reads them, in pieces of any size:
// the longest beep a caller can ask for has its full length and its last
// sample without its 189 GB ever being held.
TEST(ToneSource, AToneOfAnyLengthIsMadeAsItIsRead)
{
    media::ToneSource shortTone(440, 100, 44100);
    ASSERT_TRUE(shortTone.open(QIODevice::ReadOnly));
    EXPECT_EQ(shortTone.size(), 4410 * 2);
    QByteArray read;
    for (QByteArray piece; !(piece = shortTone.read(7)).isEmpty();) // pieces that split samples
        read += piece;
    ASSERT_EQ(read.size(), 4410 * 2);
    for (qint64 i = 0; i < 4410; ++i)
        ASSERT_EQ(qFromLittleEndian<qint16>(read.constData() + i * 2), sineAt(i)) << i;

    media::ToneSource longest(440, std::numeric_limits<qint32>::max(), 44100);
    ASSERT_TRUE(longest.open(QIODevice::ReadOnly));
    const qint64 samples = 44100LL * std::numeric_limits<qint32>::max() / 1000;
    EXPECT_EQ(longest.size(), samples * 2);
    ASSERT_TRUE(longest.seek(longest.size() - 3));
    const QByteArray last = longest.read(100);
    ASSERT_EQ(last.size(), 3);
    EXPECT_EQ(qFromLittleEndian<qint16>(last.constData() + 1), sineAt(samples - 1));
    EXPECT_TRUE(longest.atEnd());

    for (const qint32 ms : {0, -1, std::numeric_limits<qint32>::min()})
        EXPECT_EQ(media::ToneSource(440, ms, 44100).size(), 0) << ms;
}

TEST(QtOutput, SoundsEndOrFailWithinTheirTimeWithoutADevice)
{
    TestDir dir;
    const QString file = dir.write("短 声.wav", wave(200));
    media::QtOutput out;
    QElapsedTimer t;
    t.start();
    out.playWave(file, media::Synchronous);
    out.playWave(file, media::Asynchronous | media::Loop);
    out.playWave(file, media::NoStop);
    out.playWave({}, media::Synchronous);
    out.playWave(dir.path("missing.wav"), media::NoDefault);
    out.tone(440, 100);
    out.tone(20, 100);
    EXPECT_LT(t.elapsed(), 10000);
}

// A wave named in GBK is played from its own file (the sound loads it);
// its U+FFFD spelling, which holds no wave, is never read.
TEST(QtOutput, AWaveNamedInGbkIsPlayedFromItsOwnFile)
{
    TestDir dir;
    dir.write(QString::fromUtf8(decoyOf(kGbkTest)) + ".wav", "not a wave");
    const QString file = dir.write(textOf(kGbkTest) + ".wav", wave(200));
    const QList<QSoundEffect *> before = QCoreApplication::instance()->findChildren<QSoundEffect *>();
    media::QtOutput out;
    out.playWave(file, media::Asynchronous);
    QSoundEffect *effect = nullptr;
    for (QSoundEffect *e : QCoreApplication::instance()->findChildren<QSoundEffect *>())
        if (!before.contains(e))
            effect = e;
    ASSERT_TRUE(effect);
    QElapsedTimer t;
    t.start();
    while (effect->status() != QSoundEffect::Ready && effect->status() != QSoundEffect::Error && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(effect->status(), QSoundEffect::Ready);
    out.playWave({}, media::Synchronous);
}

// The player is handed the file itself, opened by its name's bytes: a
// name with a shell's characters is never a command line, and a name in
// GBK is its own file, never its U+FFFD spelling. The window's title shows
// the name as every name is shown.
TEST(QtOutput, AVideoReachesThePlayerAsItsOwnOpenFile)
{
    TestDir dir;
    dir.write(QString::fromUtf8(decoyOf(kGbkTest)) + ".avi", "the decoy");
    const struct {
        QString name;
        QString title;
    } cases[] = {
        {"my clip; \"x\" $(y).avi", "my clip; \"x\" $(y).avi"},
        {textOf(kGbkTest) + ".avi", QString::fromUtf8("测试.avi")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const QString file = dir.write(c.name, "not really a video: " + c.title.toUtf8());
        media::QtOutput out;
        out.playVideo(file, false);
        QMediaPlayer *player = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *video = qobject_cast<QVideoWidget *>(w)) {
                player = video->findChild<QMediaPlayer *>();
                EXPECT_EQ(video->windowTitle(), c.title);
            }
        ASSERT_TRUE(player);
        auto *device = player->findChild<QFile *>();
        ASSERT_TRUE(device);
        EXPECT_EQ(player->sourceDevice(), device);
        EXPECT_EQ(device->peek(100), "not really a video: " + c.title.toUtf8());
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QApplication::processEvents();
    }
}

} // namespace
