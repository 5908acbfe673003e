#pragma once
// Reading a DXF file in a child process with a time limit. OGR's DXF reader
// can loop without end on some damaged files; in a child that costs the
// child, which is ended when the limit passes, and the load fails.

#include "dxfreader.h"

#include <chrono>

namespace ddvue {

inline constexpr std::chrono::milliseconds dxfReadLimit{30000};

struct GuardedRead {
    std::optional<Drawing> drawing;
    QString error;
    bool timedOut = false;
};

GuardedRead readDxfGuarded(const QByteArray &fileName, bool everyLayer,
                           std::chrono::milliseconds limit = dxfReadLimit);

} // namespace ddvue
