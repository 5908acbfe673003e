// SPDX-License-Identifier: MIT
#include "systemversion.h"

#include <QSysInfo>

#include <sys/utsname.h>

namespace brantel {

// Reads up to three dotted numbers from the kernel's release string and adds the product name Qt
// reports; a failed uname call leaves the numbers 0.
VersionRecord versionFromRelease(QStringView release)
{
    VersionRecord r;
    quint32 *fields[] = {&r.major, &r.minor, &r.build};
    qsizetype i = 0;
    for (quint32 *field : fields) {
        const qsizetype start = i;
        quint64 value = 0;
        while (i < release.size() && release[i].isDigit() && release[i].unicode() < 0x80) {
            // Clamped at each digit, so a long run of digits stays at 4294967295 instead of
            // wrapping.
            value = qMin<quint64>(value * 10 + (release[i].unicode() - u'0'), 0xFFFFFFFFu);
            ++i;
        }
        if (i == start)
            break;
        *field = quint32(value);
        // Only a dot leads on to the next number: "5.15-rc1" stops here with build still 0.
        if (i >= release.size() || release[i] != u'.')
            break;
        ++i;
    }
    r.platformId = 2;
    return r;
}

VersionRecord readVersionRecord()
{
    struct utsname names{};
    VersionRecord r = ::uname(&names) == 0 ? versionFromRelease(QString::fromLocal8Bit(names.release))
                                           : versionFromRelease(u"");
    r.productName = QSysInfo::prettyProductName();
    return r;
}

} // namespace brantel
