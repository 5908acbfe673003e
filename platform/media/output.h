// SPDX-License-Identifier: MIT
#pragma once
// Sounds and video: a wave file, a video file in a window, a beep of a given
// pitch. What the desktop's audio does with them is its business; without
// an audio device nothing is heard and nothing fails.

#include <QString>

#include <memory>

namespace media {

// How a wave sound is played (the sound call's own bits).
enum SoundFlag : quint32 {
    Synchronous = 0,   // return when the sound has ended
    Asynchronous = 1,  // return at once
    NoDefault = 2,     // a missing file plays nothing (it never plays anything else here)
    Loop = 8,          // again and again until the next sound; implies Asynchronous
    NoStop = 16,       // leave a sound that is playing alone and play nothing
};

class Output {
public:
    virtual ~Output() = default;
    // Plays a wave file; a new sound stops the one before. An empty name only
    // stops the sound that is playing.
    virtual void playWave(const QString &path, quint32 flags) = 0;
    // Opens a window that plays the video file and closes when it ends.
    virtual void playVideo(const QString &path, bool fullScreen) = 0;
    // A sine tone; returns when it has ended.
    virtual void tone(qint32 frequency, qint32 milliseconds) = 0;
};

// The process's output through Qt Multimedia, one for the process. Sounds
// need an application object; video needs a widget application. Qt
// Multimedia and the audio libraries under it are loaded on this first call
// (from the media module beside the library or program that asks); without
// the module nothing is heard and nothing fails.
std::shared_ptr<Output> systemOutput();

// The media module's entry: a new output through Qt Multimedia.
inline constexpr char ModuleFile[] = "libsketra_media.so";
inline constexpr char ModuleEntry[] = "sketra_media_output";
using ModuleEntryFunction = Output *();

} // namespace media
