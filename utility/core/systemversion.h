// SPDX-License-Identifier: MIT
#pragma once
// What the system says about its version, read once per System object: the
// kernel's release as major, minor and build numbers, and the product name
// of the distribution.

#include <QString>
#include <QtGlobal>

namespace brantel {

struct VersionRecord {
    quint32 major = 0;
    quint32 minor = 0;
    quint32 build = 0;
    quint32 platformId = 0;      // 2: the NT family, to which this system answers
    QString servicePack;         // none on this system
    quint16 servicePackMajor = 0;
    quint16 servicePackMinor = 0;
    QString productName;         // "Debian GNU/Linux 12 (bookworm)"
};

// The numbers at the start of a kernel release: "6.1.0-18-amd64" gives 6, 1
// and 0; missing numbers stay 0.
VersionRecord versionFromRelease(QStringView release);

// The running system's record.
VersionRecord readVersionRecord();

} // namespace brantel
