// SPDX-License-Identifier: MIT
#include "ftpservice.h"

namespace ftpservice {

namespace {

[[noreturn]] void absent()
{
    // The number a directory service gives for a path that names nothing.
    throw Failure(qint32(0x80070003), QStringLiteral("ftpservice"), QStringLiteral("no FTP service on this machine"));
}

} // namespace

std::vector<Child> AbsentService::children() { absent(); }
void AbsentService::createSite(const SiteSettings &) { absent(); }
void AbsentService::createVirtualDir(const QString &, const VirtualDirSettings &) { absent(); }
void AbsentService::start(const QString &) { absent(); }
qint32 AbsentService::state(const QString &) { absent(); }

} // namespace ftpservice
