// SPDX-License-Identifier: MIT
#include "volumeinfo.h"

#include "kernelname.h"

#include "platform/filenames/filenames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace brantel::volume {

namespace {

// Finds the mounted file system behind a path and describes it. The path is resolved to the
// nearest existing real path and matched against the parsed mount table; the Mount found there is
// what the type, size, serial number and label queries start from. Those queries ask the system
// again on each call, so their answers can change while the Mount stays the same.
struct TypeRow {
    const char *fsType;
    DriveType type;
};

// File systems that are not on a local fixed disk; everything else is fixed
// (or removable when its block device says so).
// clang-format off
constexpr std::array<TypeRow, 22> kTypes{{
    {"nfs",          DriveType::Network}, {"nfs4",         DriveType::Network},
    {"cifs",         DriveType::Network}, {"smb3",         DriveType::Network},
    {"smbfs",        DriveType::Network}, {"ncpfs",        DriveType::Network},
    {"afs",          DriveType::Network}, {"9p",           DriveType::Network},
    {"ceph",         DriveType::Network}, {"glusterfs",    DriveType::Network},
    {"lustre",       DriveType::Network}, {"davfs",        DriveType::Network},
    {"fuse.sshfs",   DriveType::Network}, {"fuse.davfs2",  DriveType::Network},
    {"fuse.gvfsd-fuse", DriveType::Network}, {"fuse.rclone", DriveType::Network},
    {"iso9660",      DriveType::CdRom},   {"udf",          DriveType::CdRom},
    {"tmpfs",        DriveType::RamDisk}, {"ramfs",        DriveType::RamDisk},
    {"devtmpfs",     DriveType::RamDisk}, {"zram",         DriveType::RamDisk},
}};

constexpr std::array<std::pair<DriveType, const char16_t *>, 5> kTypeTexts{{
    {DriveType::Removable, u"可移动盘"},
    {DriveType::Fixed,     u"固定盘"},
    {DriveType::Network,   u"网络驱动器"},
    {DriveType::CdRom,     u"CDROM"},
    {DriveType::RamDisk,   u"RAM盘"},
}};
// clang-format on

// mountinfo writes blanks, tabs, line breaks and backslashes as \ooo.
QString unescapeOctal(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it is copied as it stands; "my\040disk"
        // becomes "my disk".
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray oct = field.mid(i + 1, 3);
            bool ok = false;
            const int v = oct.toInt(&ok, 8);
            if (ok && oct.size() == 3) {
                out += char(v);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return filenames::toText(out);
}

// by-label names write unsafe bytes as \xHH.
QString unescapeHex(const QString &name)
{
    QByteArray in = filenames::encodeName(name), out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            bool ok = false;
            const int v = in.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += char(v);
                i += 3;
                continue;
            }
        }
        out += in[i];
    }
    // Decoded only once all escapes are undone, since one character may be spread over several:
    // "\xc3\xa9" is a single "é".
    return QString::fromUtf8(out);
}

bool isRemovableDevice(quint32 major, quint32 minor)
{
    if (major == 0)
        return false; // no block device behind it
    // The sysfs entry is a link, and its resolved target shows where the device sits in the device
    // tree.
    const QString dev = QFileInfo(QStringLiteral("/sys/dev/block/%1:%2").arg(major).arg(minor)).canonicalFilePath();
    if (dev.isEmpty())
        return false;
    // A device on the USB bus counts as removable whatever its own flag says.
    if (dev.contains(QStringLiteral("/usb")))
        return true;
    // A partition has no "removable" file of its own; the folder above it, that of the whole disk,
    // has one.
    for (const QString &dir : {dev, QFileInfo(dev).path()}) {
        QFile f(dir + QStringLiteral("/removable"));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return false;
}

} // namespace

std::vector<Mount> parseMountInfo(const QByteArray &text)
{
    std::vector<Mount> mounts;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf("-");
        // A varying number of optional fields stands before the lone "-", so type and source are
        // counted from it. In "36 35 98:0 / /mnt rw shared:1 - ext4 /dev/sda1 rw" the dash is
        // field 7, the type 8 and the source 9. The empty piece after the last line break is
        // dropped here too.
        if (f.size() < 5 || dash < 5 || dash + 2 >= f.size())
            continue;
        Mount m;
        const QList<QByteArray> dev = f[2].split(':');
        if (dev.size() == 2) {
            m.major = dev[0].toUInt();
            m.minor = dev[1].toUInt();
        }
        // Unescaped only after the line was split, or a blank in a folder name would shift the
        // fields.
        m.mountPoint = unescapeOctal(f[4]);
        m.fsType = QString::fromUtf8(f[dash + 1]);
        m.source = unescapeOctal(f[dash + 2]);
        mounts.push_back(std::move(m));
    }
    return mounts;
}

std::optional<Mount> mountHolding(const std::vector<Mount> &mounts, const QString &path)
{
    const Mount *best = nullptr;
    for (const Mount &m : mounts) {
        const QString &mp = m.mountPoint;
        // The "/" after the prefix keeps "/mnt/a" from holding "/mnt/ab". Equality is tested
        // first, so the path is longer than the mount point when at() reads the next character.
        const bool holds = mp == u"/" || path == mp || (path.startsWith(mp) && path.at(mp.size()) == u'/');
        // With ">" a file system mounted over another on the same point would lose to the one it
        // hides.
        if (holds && (!best || mp.size() >= best->mountPoint.size()))
            best = &m;
    }
    return best ? std::optional<Mount>(*best) : std::nullopt;
}

DriveType driveType(const QString &fsType, bool removableDevice)
{
    // The table goes before the device's flag: an iso9660 file system on a USB stick is CdRom, not
    // Removable.
    for (const TypeRow &row : kTypes)
        if (fsType == QLatin1String(row.fsType))
            return row.type;
    return removableDevice ? DriveType::Removable : DriveType::Fixed;
}

QString driveTypeText(DriveType type)
{
    for (const auto &[t, text] : kTypeTexts)
        if (t == type)
            return QString::fromUtf16(text);
    return {};
}

std::optional<Mount> mountOf(const QString &path)
{
    std::optional<QByteArray> probe = kernelName(path);
    if (!probe)
        return std::nullopt;
    if (!probe->startsWith('/')) {
        // With a null buffer getcwd allocates the result, which has to be freed here.
        char *cwd = ::getcwd(nullptr, 0);
        if (!cwd)
            return std::nullopt;
        probe = QByteArray(cwd) + '/' + *probe;
        std::free(cwd);
    }
    // The nearest folder that exists, with every link resolved.
    QString resolved;
    for (;;) {
        if (char *real = ::realpath(probe->constData(), nullptr)) {
            resolved = filenames::toText(real);
            std::free(real);
            break;
        }
        // Trailing slashes go first, so that the cut below removes a name: "/a/new/" becomes
        // "/a/new" and then "/a".
        while (probe->size() > 1 && probe->endsWith('/'))
            probe->chop(1);
        // Nothing is left to cut, so without this exit an unresolvable root would loop forever.
        if (*probe == "/")
            return std::nullopt;
        const qsizetype slash = probe->lastIndexOf('/');
        probe = slash <= 0 ? QByteArray("/") : probe->left(slash);
    }
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return std::nullopt;
    return mountHolding(parseMountInfo(info.readAll()), resolved);
}

QString typeText(const Mount &m)
{
    return driveTypeText(driveType(m.fsType, isRemovableDevice(m.major, m.minor)));
}

qint64 totalBytes(const Mount &m)
{
    struct statvfs sv{};
    const std::optional<QByteArray> mp = kernelName(m.mountPoint);
    if (!mp || ::statvfs(mp->constData(), &sv) != 0)
        return 0;
    // f_blocks counts in units of f_frsize, not of f_bsize.
    return qint64(sv.f_blocks) * qint64(sv.f_frsize);
}

std::optional<quint32> serialNumber(const Mount &m)
{
    const std::optional<QByteArray> mp = kernelName(m.mountPoint);
    struct statfs sf{};
    if (!mp || ::statfs(mp->constData(), &sf) != 0)
        return std::nullopt;
    int words[2];
    static_assert(sizeof words == sizeof sf.f_fsid);
    std::memcpy(words, &sf.f_fsid, sizeof words);
    quint32 serial = quint32(words[0]) ^ quint32(words[1]);
    // Equal halves cancel out in the XOR just as an all-zero id does; both fall back to the device
    // number.
    if (serial == 0) {
        struct stat st{};
        if (::stat(mp->constData(), &st) != 0)
            return std::nullopt;
        serial = quint32(st.st_dev);
    }
    return serial ? std::optional<quint32>(serial) : std::nullopt;
}

QString label(const Mount &m)
{
    // Sources such as "tmpfs" or "host:/share" name no file under /dev and end here without a
    // label.
    const QString device = QFileInfo(m.source).canonicalFilePath();
    if (device.isEmpty() || !device.startsWith(QStringLiteral("/dev/")))
        return {};
    // The entries are links to block devices, which Qt lists only with QDir::System.
    QDirIterator it(QStringLiteral("/dev/disk/by-label"), QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        // Both sides are fully resolved, so a source given as a link, such as one in /dev/mapper,
        // still compares equal.
        if (it.fileInfo().canonicalFilePath() == device)
            return unescapeHex(it.fileName());
    }
    return {};
}

} // namespace brantel::volume
