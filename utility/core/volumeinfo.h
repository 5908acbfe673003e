// SPDX-License-Identifier: MIT
#pragma once
// The "drive" of a path on Linux: the mounted file system that holds it. Its
// kind (removable, fixed, network, optical, RAM), size, serial number and
// label come from the mount table, statfs and sysfs.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace brantel::volume {

struct Mount {
    QString mountPoint;
    QString fsType;
    QString source;
    quint32 major = 0;
    quint32 minor = 0;
};

enum class DriveType { Removable = 2, Fixed = 3, Network = 4, CdRom = 5, RamDisk = 6 };

// The lines of /proc/self/mountinfo, in their order.
std::vector<Mount> parseMountInfo(const QByteArray &text);
// The mount holding an absolute, resolved path: the longest mount point that
// is a whole-component prefix of it, the last mounted one when several sit
// on the same point.
std::optional<Mount> mountHolding(const std::vector<Mount> &mounts, const QString &path);

DriveType driveType(const QString &fsType, bool removableDevice);
QString driveTypeText(DriveType type);

// The mount holding `path` (relative to the current folder; a name that does
// not exist yet is looked up by its nearest existing folder). Nothing for an
// empty text.
std::optional<Mount> mountOf(const QString &path);

QString typeText(const Mount &m);
// Total size in bytes; 0 when the file system does not answer.
qint64 totalBytes(const Mount &m);
// The 32-bit serial number: the file system's id, else its device number.
std::optional<quint32> serialNumber(const Mount &m);
// The file system's label from /dev/disk/by-label; empty when it has none.
QString label(const Mount &m);

} // namespace brantel::volume
