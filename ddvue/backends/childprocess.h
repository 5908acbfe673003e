// SPDX-License-Identifier: MIT
#pragma once
// Ending a helper process that the caller holds: killed, waited for (it
// ends at once once killed), cut off from the caller's connections and
// handed to the event loop to delete, since the caller may be inside one of
// the process's own signals.

#include <QProcess>

#include <memory>

namespace ddvue {

void endProcess(std::unique_ptr<QProcess> &process, const QObject *connections);

} // namespace ddvue
