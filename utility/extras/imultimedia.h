// SPDX-License-Identifier: MIT
#pragma once
// `_Multimedia`: wave sounds, video and beeps.

#include "platform/com/collection.h"

namespace brantel {

// How a wave sound is played; the values are the sound call's own flags.
enum class PlaySoundOption : qint32 {
    Synchronization = 0,
    Asynchronous = 1,
    NoDefault = 2,
    BeLoop = 9,
    NoStop = 16,
};

class _Multimedia : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{9eb413d2-50d9-4be6-b48e-8d117339c2a6}");
    static constexpr const char *interfaceName = "_Multimedia";
    static const com::InterfaceInfo &typeInfo();

    virtual void PlaySound(const QString &WaveFileName, PlaySoundOption Option) = 0;   // 7
    virtual void PlayAVI(const QString &AviFileName, bool FullScreen) = 0;             // 8
    virtual void BeepSing(qint32 Frequency, qint32 DurationInMilliseconds) = 0;        // 9

protected:
    ~_Multimedia() = default;
};

} // namespace brantel
