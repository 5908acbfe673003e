// SPDX-License-Identifier: MIT
// Multimedia: the type information and the calls to the audio output.

#include "multimedia.h"

#include "platform/com/binding.h"

namespace brantel {

const com::InterfaceInfo &_Multimedia::typeInfo()
{
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_Multimedia", _Multimedia::iid, {
        //                               slot dispatch id  name        parameters
        method<&_Multimedia::PlaySound>  (7,  0x60030000, "PlaySound", {"WaveFileName", "PlaySoundOption"}),
        method<&_Multimedia::PlayAVI>    (8,  0x60030001, "PlayAVI",   {"AviFileName", "FullScreen"}),
        method<&_Multimedia::BeepSing>   (9,  0x60030002, "BeepSing",  {"Frequency", "DurationInMilliseconds"}),
    }, {}};
    // clang-format on
    return info;
}

Multimedia::Multimedia() : Multimedia(media::systemOutput()) {}

Multimedia::Multimedia(std::shared_ptr<media::Output> output) : m_output(std::move(output)) {}

void Multimedia::PlaySound(const QString &WaveFileName, PlaySoundOption Option)
{
    // The option's values are the sound call's own bits.
    m_output->playWave(WaveFileName, quint32(Option));
}

void Multimedia::PlayAVI(const QString &AviFileName, bool FullScreen)
{
    // The name goes to the player as it is, a space or a quote included.
    m_output->playVideo(AviFileName, FullScreen);
}

void Multimedia::BeepSing(qint32 Frequency, qint32 DurationInMilliseconds)
{
    m_output->tone(Frequency, DurationInMilliseconds);
}

} // namespace brantel
