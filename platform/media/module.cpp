// SPDX-License-Identifier: MIT
// The media module: Qt Multimedia's output, in a library of its own that is
// loaded on the first sound or video (systemoutput.cpp), so that a process
// that plays nothing never loads Qt Multimedia and the audio libraries.

#include "qtoutput.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) media::Output *sketra_media_output()
{
    return new media::QtOutput;
}

// The entry has the type the loader expects.
static_assert(std::is_same_v<decltype(sketra_media_output), media::ModuleEntryFunction>);
