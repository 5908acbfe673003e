// SPDX-License-Identifier: MIT
#pragma once
// The system's font configuration read on a thread of its own while the
// program starts. Qt reads it when the first text is laid out (the splash's),
// and reading it (the configuration files and the font caches) is a good
// part of the time to the first picture; read beside the rest of the start,
// Qt finds it done. Where fontconfig is not there, nothing happens.

#include <thread>

namespace instance {

class FontWarmup {
public:
    FontWarmup();
    ~FontWarmup(); // waits for the reading: it is short, and never left running at exit
    FontWarmup(const FontWarmup &) = delete;
    FontWarmup &operator=(const FontWarmup &) = delete;

private:
    std::thread m_thread;
};

} // namespace instance
