// SPDX-License-Identifier: MIT
// The shell's file operations on real files: the trash under the test's own
// $XDG_DATA_HOME, copies that are whole or absent, moves within and across
// file systems, and names that are not UTF-8.

#include "platform/fileoperation/fileoperation.h"

#include "platform/filenames/filenames.h"

#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using fileoperation::Existing;
using fileoperation::Kind;
using fileoperation::Status;
using sketra::test::OtherVolumeDir;
using sketra::test::readAll;
using sketra::test::TestDir;

// The variable is read again on each call, and the result ends in a slash, so callers append
// "files/" or "info/" directly.
QString trashFolder()
{
    return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash/");
}

// The info file the trash keeps for a name it holds.
QString trashInfo(const QString &trashedName)
{
    // The info file is read as UTF-8 text here. The path inside it is percent-encoded, so a name
    // in another encoding still shows as plain ASCII.
    return QString::fromUtf8(readAll(trashFolder() + QStringLiteral("info/") + trashedName + QStringLiteral(".trashinfo")));
}

// The copies' temporary names left in a folder.
QStringList leftovers(const QString &folder)
{
    // QDir::Hidden is needed because these names begin with a dot. Without it the list would be
    // empty whatever a copy left behind, and the checks on it would prove nothing.
    return QDir(folder).entryList({QStringLiteral(".sketra-*")}, QDir::Files | QDir::Hidden);
}

// A repeatable pattern in which neighbouring bytes differ: 7, 38, 69 and so on, starting over
// after 256 bytes. Lost, cut or shifted data therefore shows up in a plain comparison.
QByteArray bytesOf(int size)
{
    QByteArray b(size, '\0');
    // The product is computed in int, so sizes must stay below about 69 million. The largest one
    // used here, 40 << 20, gives about 1.3 billion and fits.
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 31 + 7);
    return b;
}

TEST(Trash, AFileGoesToTheTrashOfTheDataFolderWithItsPathPercentEncoded)
{
    TestDir dir;
    const QString path = dir.write(QStringLiteral("it's 图.dwg"), "drawing");
    const fileoperation::Result r = fileoperation::trash(path);
    ASSERT_EQ(r.status, Status::Done) << r.detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readAll(trashFolder() + QStringLiteral("files/it's 图.dwg")), "drawing");
    const QString info = trashInfo(QStringLiteral("it's 图.dwg"));
    // The slash is excluded from the encoding so that the folders stay separated. The folder part
    // is computed because the test's folder differs between runs, while the file name below is
    // spelled out.
    const QString encoded = QString::fromLatin1(QFile::encodeName(dir.path()).toPercentEncoding("/"));
    // The apostrophe becomes %27, the space %20 and 图 its three UTF-8 bytes E5 9B BE. The newline
    // at the end makes sure nothing follows the name.
    EXPECT_TRUE(info.contains(QStringLiteral("Path=") + encoded + QStringLiteral("it%27s%20%E5%9B%BE.dwg\n")))
        << info.toStdString();
}

TEST(Trash, ANameThatIsNotUtf8IsTrashedByItsOwnBytes)
{
    TestDir dir;
    // The dash after \xBC also ends the escape; a hex digit in its place would be read as part of
    // it.
    const QByteArray raw = QFile::encodeName(dir.path()) + "\xCD\xBC-raw.dwg";  // GBK bytes
    {
        FILE *f = std::fopen(raw.constData(), "wb");
        ASSERT_TRUE(f);
        std::fputs("raw", f);
        std::fclose(f);
    }
    const QString name = filenames::toText(raw);
    // Asked first to show that the text form leads back to the raw bytes, so that a failure below
    // belongs to the trash and not to the name.
    ASSERT_EQ(fileoperation::kindOf(name), Kind::File);
    ASSERT_EQ(fileoperation::trash(name).status, Status::Done);
    // Checked with the raw bytes and a system call, so the answer does not depend on any
    // conversion of the name.
    EXPECT_NE(::access(raw.constData(), F_OK), 0);
    // The info file carries the original name as well, so its own path has to go through toText.
    // The content is kept as bytes and must show %CD%BC, not the encoding of a replacement
    // character.
    const QByteArray info = readAll(trashFolder() + QStringLiteral("info/") + filenames::toText("\xCD\xBC-raw.dwg")
                                    + QStringLiteral(".trashinfo"));
    EXPECT_TRUE(info.contains("%CD%BC-raw.dwg")) << info.toStdString();
}

TEST(Trash, AFileSystemWithoutATrashLeavesTheFileAlone)
{
    // The file must lie on another file system than the data folder, or it could simply be moved
    // to the trash there.
    OtherVolumeDir shm;
    if (shm.path().isEmpty())
        GTEST_SKIP() << "no /dev/shm";
    const QString path = shm.write(QStringLiteral("a.dwg"), "kept");
    const fileoperation::Result r = fileoperation::trash(path);
    EXPECT_EQ(r.status, Status::NoTrash);
    EXPECT_EQ(readAll(path), "kept");
    // Removed for good only when asked.
    EXPECT_EQ(fileoperation::remove(path).status, Status::Done);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(Trash, AMissingFileFails)
{
    TestDir dir;
    const fileoperation::Result r = fileoperation::trash(dir.path(QStringLiteral("gone.dwg")));
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_EQ(r.error, ENOENT);
    // Removing reports the same error as trashing, so a caller can treat a file that has gone
    // alike in both.
    EXPECT_EQ(fileoperation::remove(dir.path(QStringLiteral("gone.dwg"))).error, ENOENT);
}

TEST(Copy, TheTargetIsWholeOrAsItWas)
{
    TestDir dir;
    const QByteArray content = bytesOf(300000);
    const QString source = dir.write(QStringLiteral("src/a.dwg"), content);
    // A date long past: a copy that merely got the current time could not pass for one that kept
    // the source's.
    const QDateTime stamp = QDateTime::fromString(QStringLiteral("2002-03-18T11:46:40"), Qt::ISODate);
    {
        QFile f(source);
        // ReadWrite and not WriteOnly, which would truncate the source before its time is set.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // This also creates "dst" itself, which the cases with no target of their own need as an
    // existing folder.
    dir.mkdir(QStringLiteral("dst/a folder.dwg"));
    // A plain file where the last case expects a folder, so that "file/sub.dwg" fails with
    // ENOTDIR.
    dir.write(QStringLiteral("file"), "x");

    // What lies at the target before the copy. Link means a hard link to the source, so both names
    // share one file.
    enum class Before { None, File, Folder, Link };
    struct Case {
        const char *name;
        const char *target;
        Before before;
        Existing existing;
        Status status;
        int error;
        bool copied;  // the target holds the source's bytes afterwards
    };
    // Each case has a target name of its own, so none depends on what an earlier one left. Replace
    // is given for the folder and the link to show that even permission to overwrite does not
    // touch them.
    const Case cases[] = {
        {"new name",                 "dst/new.dwg",        Before::None,   Existing::Keep,    Status::Done,     0,       true},
        {"existing file kept",       "dst/old.dwg",        Before::File,   Existing::Keep,    Status::Exists,   EEXIST,  false},
        {"existing file replaced",   "dst/old2.dwg",       Before::File,   Existing::Replace, Status::Done,     0,       true},
        {"a folder is never merged", "dst/a folder.dwg",   Before::Folder, Existing::Replace, Status::Failed,   EISDIR,  false},
        {"the same file by a link",  "dst/link.dwg",       Before::Link,   Existing::Replace, Status::SameFile, EEXIST,  false},
        {"no such folder",           "file/sub.dwg",       Before::None,   Existing::Replace, Status::Failed,   ENOTDIR, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.path(QString::fromLatin1(c.target));
        if (c.before == Before::File)
            dir.write(QString::fromLatin1(c.target), "old");
        if (c.before == Before::Link) {
            ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()), 0);
        }
        // Starts at -1 so that a progress function that was never called differs from one called
        // with 0 bytes done.
        qint64 lastDone = -1;
        const fileoperation::Result r =
            fileoperation::copy(source, target, c.existing, [&](qint64 done, qint64) {
                lastDone = done;
                return true;
            });
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        if (c.copied) {
            EXPECT_EQ(readAll(target), content);
            EXPECT_EQ(QFileInfo(target).lastModified(), stamp);
            // The last report must equal the full size of 300000 bytes, so a progress display ends
            // complete.
            EXPECT_EQ(lastDone, content.size());
        } else if (c.before == Before::File) {
            EXPECT_EQ(readAll(target), "old");
        } else if (c.before == Before::Folder) {
            EXPECT_TRUE(QFileInfo(target).isDir());
        }
        // Matters most for the hard link: writing into that target would have destroyed the source
        // as well.
        EXPECT_EQ(readAll(source), content);
        EXPECT_EQ(leftovers(dir.path(QStringLiteral("dst"))), QStringList());
    }
}

// A file of `size` bytes that holds `piece` at each of `offsets` and
// nothing (a hole) elsewhere.
QString sparseFile(const TestDir &dir, const QString &name, qint64 size, const QList<qint64> &offsets,
                   const QByteArray &piece)
{
    const QString path = dir.path(name);
    // Resizing sets the length without storing data, and only the pieces written afterwards take
    // up space. An empty result means the file could not be made, which callers must check.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(size))
        return {};
    for (const qint64 at : offsets) {
        if (!f.seek(at) || f.write(piece) != piece.size())
            return {};
    }
    return path;
}

TEST(Copy, AStopFromTheProgressEndsTheFileUnderWayAndLeavesTheTargetAsItWas)
{
    TestDir dir;
    // The cast comes before the shift because 3 << 30 does not fit in a 32-bit int. The size also
    // exceeds 32-bit signed offsets, and the third piece starts 5 bytes past 2 GB, off any block
    // boundary.
    const qint64 size = qint64(3) << 30;  // a 3 GB drawing archive
    const QByteArray piece = bytesOf(1 << 20);
    const QString source =
        sparseFile(dir, QStringLiteral("big.dwg"), size, {0, qint64(1) << 30, (qint64(2) << 30) + 5}, piece);
    ASSERT_FALSE(source.isEmpty());
    const QString target = dir.write(QStringLiteral("dst/big.dwg"), "old");
    for (const Existing existing : {Existing::Replace, Existing::Keep}) {
        SCOPED_TRACE(existing == Existing::Keep ? "new name" : "replacing");
        // Keep needs a target that does not exist yet, or the copy would end with Exists before
        // any byte went.
        const QString to = existing == Existing::Keep ? dir.path(QStringLiteral("dst/new.dwg")) : target;
        QList<qint64> asked;
        const fileoperation::Result r = fileoperation::copy(source, to, existing, [&](qint64 done, qint64 total) {
            asked << done;
            EXPECT_EQ(total, size);
            return false;
        });
        EXPECT_EQ(r.status, Status::Cancelled);
        EXPECT_EQ(r.error, ECANCELED);
        // Asked after the first piece, and not again.
        ASSERT_EQ(asked.size(), 1);
        // Less than the whole size proves that the stop came in the middle of the file, not after
        // its end.
        EXPECT_LT(asked[0], size);
        EXPECT_EQ(readAll(target), "old");
        EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("dst/new.dwg"))));
        EXPECT_EQ(leftovers(dir.path(QStringLiteral("dst"))), QStringList());
    }
}

TEST(Copy, HolesStayHolesAndTheBytesAroundThemArrive)
{
    TestDir dir;
    const qint64 size = qint64(1) << 30;
    const QByteArray piece = bytesOf(70000);
    // The pieces cover the start, an offset that is no multiple of 4096, and the very end, so the
    // last one finishes exactly at the file's size. A copy that skips holes can go wrong at each
    // of these.
    const QList<qint64> offsets{0, 300000000, size - piece.size()};
    const QString source = sparseFile(dir, QStringLiteral("holes.dwg"), size, offsets, piece);
    ASSERT_FALSE(source.isEmpty());
    // Owner read and write plus group read is mode 0640, which the copy must carry over, as
    // checked at the end.
    ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString target = dir.path(QStringLiteral("copy.dwg"));
    ASSERT_EQ(fileoperation::copy(source, target, Existing::Keep).status, Status::Done);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), size);
    for (const qint64 at : offsets) {
        ASSERT_TRUE(f.seek(at));
        EXPECT_EQ(f.read(piece.size()), piece);
    }
    // Offset 1048576 lies between the first piece, which ends at 70000, and the second at
    // 300000000, so it must read as zeros.
    ASSERT_TRUE(f.seek(1 << 20));
    EXPECT_EQ(f.read(4), QByteArray(4, '\0'));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // st_blocks counts units of 512 bytes. The three pieces hold 210000 bytes, so the 16 MB limit
    // leaves ample room for rounding but fails if the 1 GB was written out.
    EXPECT_LT(qint64(st.st_blocks) * 512, qint64(16) << 20);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(Copy, ACopyUnderWayHasNoNameWhereTheFileSystemAllowsIt)
{
    TestDir dir;
    const QString folder = dir.mkdir(QStringLiteral("dst"));
    // The check below holds only where a file can be written without a name, so elsewhere the test
    // is skipped.
    if (fileoperation::copiesMayLeaveTemporaries(folder))
        GTEST_SKIP() << "this file system names every file";
    const QString source = dir.write(QStringLiteral("a.dwg"), bytesOf(40 << 20));
    dir.write(QStringLiteral("dst/old.dwg"), "old");
    for (const Existing existing : {Existing::Keep, Existing::Replace}) {
        SCOPED_TRACE(existing == Existing::Keep ? "new name" : "replacing");
        const QString target = folder + (existing == Existing::Keep ? QStringLiteral("new.dwg") : QStringLiteral("old.dwg"));
        QStringList seen;
        const fileoperation::Result r = fileoperation::copy(source, target, existing, [&](qint64, qint64) {
            // Each call overwrites the list, so the last one is compared. Had there been no call,
            // the list would be empty and the comparison would fail.
            seen = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            return true;
        });
        ASSERT_EQ(r.status, Status::Done);
        // While its bytes went, the folder showed nothing of it.
        EXPECT_EQ(seen, QStringList{QStringLiteral("old.dwg")});
        EXPECT_EQ(readAll(target), bytesOf(40 << 20));
        // The second round expects to see only old.dwg, so the first round's copy has to go.
        QFile::remove(folder + QStringLiteral("new.dwg"));
    }
}

TEST(Copy, OnlyOurOwnLeftoverTemporariesAreRemoved)
{
    TestDir dir;
    // Names count as ours with one to eight lowercase hex digits between ".sketra-" and ".part".
    // The others each break one part of that: uppercase, not hex, another ending, something in
    // front, nine digits, or no leading dot.
    const QStringList ours{QStringLiteral(".sketra-1a2b3c4d.part"), QStringLiteral(".sketra-0.part")};
    const QStringList others{QStringLiteral(".sketra-1A2B.part"), QStringLiteral(".sketra-xyz.part"),
                             QStringLiteral(".sketra-12.partial"), QStringLiteral("a.sketra-12.part"),
                             QStringLiteral(".sketra-123456789.part"), QStringLiteral("sketra-12.part"),
                             QStringLiteral("图纸.dwg")};
    for (const QString &name : ours + others)
        dir.write(QStringLiteral("f/") + name, "x");
    // A folder with a fitting name is neither removed nor counted, so the result below is 2 and
    // not 3.
    dir.mkdir(QStringLiteral("f/.sketra-2.part"));
    EXPECT_EQ(fileoperation::removeLeftoverTemporaries(dir.path(QStringLiteral("f/"))), 2);
    for (const QString &name : ours)
        EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("f/") + name))) << name.toStdString();
    for (const QString &name : others)
        EXPECT_TRUE(QFileInfo::exists(dir.path(QStringLiteral("f/") + name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("f/.sketra-2.part"))).isDir());
    EXPECT_EQ(fileoperation::removeLeftoverTemporaries(dir.path(QStringLiteral("gone/"))), 0);
}

TEST(Copy, AMissingSourceFails)
{
    TestDir dir;
    const fileoperation::Result r =
        fileoperation::copy(dir.path(QStringLiteral("gone.dwg")), dir.path(QStringLiteral("b.dwg")), Existing::Replace);
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("b.dwg"))));
}

TEST(Move, WithinOneFileSystemARenameThatReplacesOnlyWhenAsked)
{
    TestDir dir;
    struct Case {
        const char *name;
        bool targetExists;
        Existing existing;
        Status status;
    };
    const Case cases[] = {
        {"to a new name", false, Existing::Keep, Status::Done},
        {"onto a file kept", true, Existing::Keep, Status::Exists},
        {"onto a file replaced", true, Existing::Replace, Status::Done},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in every round, since a move that succeeded has taken the source away.
        const QString source = dir.write(QStringLiteral("a/m.dwg"), "moved");
        const QString target = dir.path(QStringLiteral("b/m.dwg"));
        // The target of an earlier round must go first, or "to a new name" would not hold when
        // cases are reordered.
        QFile::remove(target);
        if (c.targetExists)
            dir.write(QStringLiteral("b/m.dwg"), "there");
        else
            dir.mkdir(QStringLiteral("b"));
        EXPECT_EQ(fileoperation::move(source, target, c.existing).status, c.status);
        const bool moved = c.status == Status::Done;
        EXPECT_EQ(QFileInfo::exists(source), !moved);
        EXPECT_EQ(readAll(target), moved ? QByteArray("moved") : QByteArray("there"));
    }
}

TEST(Move, AcrossFileSystemsTheSourceGoesOnlyAfterTheCopyIsWhole)
{
    TestDir dir;
    OtherVolumeDir shm;
    if (shm.path().isEmpty())
        GTEST_SKIP() << "no /dev/shm";
    // The extra 17 bytes make the size no multiple of a block, so a copy that drops the last
    // partial piece is caught.
    const QByteArray content = bytesOf(3 * 1024 * 1024 + 17);
    for (const Existing existing : {Existing::Keep, Existing::Replace}) {
        SCOPED_TRACE(existing == Existing::Keep ? "keep" : "replace");
        const QString source = shm.write(QStringLiteral("big.dwg"), content);
        const QString target = dir.path(QStringLiteral("big.dwg"));
        if (existing == Existing::Replace)
            dir.write(QStringLiteral("big.dwg"), "old");
        int calls = 0;
        // Gathered over all calls and checked after the move, so a single moment with the source
        // gone or the target half written is enough to fail.
        bool sourceAlways = true;
        bool targetUntouched = true;
        const fileoperation::Result r = fileoperation::move(source, target, existing, [&](qint64, qint64) {
            ++calls;
            sourceAlways = sourceAlways && readAll(source) == content;
            // A missing file reads as empty, so with Keep the empty string stands for a target
            // that does not exist yet.
            targetUntouched = targetUntouched && readAll(target) == (existing == Existing::Replace ? "old" : "");
            return true;
        });
        ASSERT_EQ(r.status, Status::Done) << r.detail.toStdString();
        EXPECT_GT(calls, 0);
        EXPECT_TRUE(sourceAlways);
        EXPECT_TRUE(targetUntouched);
        EXPECT_FALSE(QFileInfo::exists(source));
        EXPECT_EQ(readAll(target), content);
        EXPECT_EQ(leftovers(dir.path()), QStringList());
        QFile::remove(target);
    }
}

TEST(Move, AcrossFileSystemsAFailedCopyKeepsTheSource)
{
    TestDir dir;
    OtherVolumeDir shm;
    if (shm.path().isEmpty())
        GTEST_SKIP() << "no /dev/shm";
    const QString source = shm.write(QStringLiteral("a.dwg"), "kept");
    // A file in the place of the target's folder makes the copy fail before the source may be
    // removed.
    dir.write(QStringLiteral("file"), "x");
    const fileoperation::Result r = fileoperation::move(source, dir.path(QStringLiteral("file/a.dwg")), Existing::Keep);
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_EQ(readAll(source), "kept");
}

TEST(RenameNoReplace, NeverReplacesAnotherFile)
{
    TestDir dir;
    const QString a = dir.write(QStringLiteral("a.dwg"), "a");
    const QString b = dir.write(QStringLiteral("b.dwg"), "b");
    // The function returns 0 or an errno value, not a Status.
    EXPECT_EQ(fileoperation::renameNoReplace(a, b), EEXIST);
    EXPECT_EQ(readAll(b), "b");
    // A second name of the same file is no change of letter case.
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(dir.path("c.dwg")).constData()), 0);
    // A plain rename() between two names of one file reports success and does nothing, so this
    // case has to be recognised and refused with EEXIST.
    EXPECT_EQ(fileoperation::renameNoReplace(a, dir.path(QStringLiteral("c.dwg"))), EEXIST);
    EXPECT_TRUE(QFileInfo::exists(a));
    // A change of letter case is a rename like any other.
    EXPECT_EQ(fileoperation::renameNoReplace(b, dir.path(QStringLiteral("B.dwg"))), 0);
    EXPECT_EQ(readAll(dir.path(QStringLiteral("B.dwg"))), "b");
    EXPECT_EQ(fileoperation::renameNoReplace(dir.path(QStringLiteral("gone.dwg")), dir.path(QStringLiteral("x.dwg"))),
              ENOENT);
}

TEST(Kinds, FilesFoldersAndTheSameFile)
{
    TestDir dir;
    const QString a = dir.write(QStringLiteral("a.dwg"), "a");
    // A symbolic link, unlike the hard links above, so sameFile has to follow it to its target.
    ASSERT_TRUE(QFile::link(a, dir.path(QStringLiteral("l.dwg"))));
    EXPECT_EQ(fileoperation::kindOf(a), Kind::File);
    EXPECT_EQ(fileoperation::kindOf(dir.path()), Kind::Folder);
    EXPECT_EQ(fileoperation::kindOf(dir.path(QStringLiteral("gone"))), Kind::Missing);
    EXPECT_TRUE(fileoperation::sameFile(a, dir.path(QStringLiteral("l.dwg"))));
    // The same file by another spelling of its path: comparing the names as text would not be
    // enough.
    EXPECT_TRUE(fileoperation::sameFile(a, dir.path() + QStringLiteral("./a.dwg")));
    EXPECT_FALSE(fileoperation::sameFile(a, dir.path(QStringLiteral("gone"))));
}

} // namespace
