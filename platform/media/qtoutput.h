// SPDX-License-Identifier: MIT
#pragma once
// Sounds and video through Qt Multimedia.

#include "output.h"

#include <QByteArray>
#include <QPointer>

#include <optional>

class QSoundEffect;

namespace media {

class QtOutput final : public Output {
public:
    void playWave(const QString &path, quint32 flags) override;
    void playVideo(const QString &path, bool fullScreen) override;
    void tone(qint32 frequency, qint32 milliseconds) override;

private:
    void stop();
    QPointer<QSoundEffect> m_effect; // the sound playing now, owned by the application
};

// Milliseconds that a wave file's samples last; nullopt when the file is no
// readable wave file.
std::optional<qint64> waveDuration(const QString &path);

} // namespace media
