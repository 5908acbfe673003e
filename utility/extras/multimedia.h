// SPDX-License-Identifier: MIT
#pragma once

#include "imultimedia.h"

#include "platform/media/output.h"

#include <memory>

namespace brantel {

// Wave sounds, video and beeps through the desktop's audio.
class Multimedia final : public com::Dispatch<_Multimedia> {
public:
    static constexpr com::Guid clsid = com::guid("{9f22ae6e-58d4-408d-a96e-171da2f8ea90}");

    // The process's audio output.
    Multimedia();
    explicit Multimedia(std::shared_ptr<media::Output> output);

    void PlaySound(const QString &WaveFileName, PlaySoundOption Option) override;
    void PlayAVI(const QString &AviFileName, bool FullScreen) override;
    void BeepSing(qint32 Frequency, qint32 DurationInMilliseconds) override;

private:
    std::shared_ptr<media::Output> m_output;
};

} // namespace brantel
