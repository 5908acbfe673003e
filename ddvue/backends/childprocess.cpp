// SPDX-License-Identifier: MIT
#include "childprocess.h"

namespace ddvue {

// Empties the caller's pointer, ending whatever process it held.
void endProcess(std::unique_ptr<QProcess> &process, const QObject *connections)
{
    if (!process)
        return;
    // Cut before the kill, or waitForFinished would run the caller's finished handler.
    QObject::disconnect(process.get(), nullptr, connections, nullptr);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
    process.release()->deleteLater();
}

} // namespace ddvue
