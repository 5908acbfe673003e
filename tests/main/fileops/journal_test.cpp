// SPDX-License-Identifier: MIT
// File operations killed (kill -9) at random points, as a crash or a power
// cut ends the program: once the journal is settled, as the next start
// settles it, every record is with its file wherever the file ended up, and
// no temporary of a copy is left. What a killed delete left in the trash,
// and how many commits settling a large journal takes.

#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "main/fileops/journalfiles.h"
#include "main/fileops/settlejournal.h"
#include "platform/filenames/filenames.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/transaction.h"
#include "programfolder.h"
#include "rawnames.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sketra {
namespace {

using test::there;
using test::writeBytes;

using catalogue::Column;

class KilledRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A RAM disk where there is one: the runs are many, and short.
        base = shm.path().isEmpty() ? dir.path() : shm.path();
        catalogue = test::catalogueCopy(base);
        const unsigned seed = std::random_device{}();
        random.seed(seed);
        std::printf("random seed %u\n", seed);
    }

    int uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }

    // Runs the child with `arguments`, lets it finish `files` files, waits
    // `extraUs` more and kills it; false when it had ended by then.
    bool killAfter(const QStringList &arguments, int files, int extraUs)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(SKETRA_JOURNALCHILD), arguments);
        EXPECT_TRUE(child.waitForStarted());
        QByteArray seen;
        while (!seen.contains("go\n") && child.waitForReadyRead(240000))
            seen += child.readAll();
        int done = int(seen.count('.'));
        while (done < files && child.state() == QProcess::Running) {
            if (child.waitForReadyRead(240000))
                done += int(child.readAll().count('.'));
        }
        QThread::usleep(ulong(extraUs));
        const bool running = child.state() == QProcess::Running;
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(240000);
        return running;
    }

    // The file's record's marker (F1) for every row, by path.
    QHash<QString, QString> markers()
    {
        QHash<QString, QString> rows;
        sqlite::Database db = sqlite::Database::open(catalogue, sqlite::OpenMode::ReadOnly);
        sqlite::Statement s = db.prepare("select Fname, F1 from dwc");
        while (s.step()) {
            EXPECT_FALSE(rows.contains(s.text(0))) << "two rows for " << s.text(0).toStdString();
            rows.insert(s.text(0), s.text(1));
        }
        return rows;
    }

    qsizetype openEntries()
    {
        catalogue::Catalogue c(catalogue);
        return catalogue::Journal(c).entries().size();
    }

    void record(catalogue::Catalogue &c, const QString &path, const QString &marker)
    {
        c.writeRecord(path, {{Column::Fid, 1}, {Column::Fname, path}, {Column::F1, marker}});
    }

    static QStringList temporaries(const QString &folder)
    {
        return QDir(folder).entryList({".sketra-*"}, QDir::Files | QDir::Hidden);
    }

    test::TestDir dir;
    test::OtherVolumeDir shm;
    QString base;
    QString catalogue;
    std::mt19937 random;
};

QString numbered(const char *prefix, int i)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1.dwg").arg(i, 4, 10, QChar(u'0'));
}

// `files` drawings named `prefix` and their number in `folder`, each with a
// record whose designer is its name, written in one commit.
void makeRecorded(const QString &catalogue, const QString &folder, const char *prefix, int files)
{
    QDir().mkpath(folder);
    catalogue::Catalogue c(catalogue);
    sqlite::Transaction all(c.database());
    for (int i = 0; i < files; ++i) {
        const QString path = folder + numbered(prefix, i);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(i));
        c.writeRecord(path, {{Column::Fid, 1}, {Column::Fname, path}, {Column::F1, numbered(prefix, i)}});
    }
    all.commit();
}

TEST_F(KilledRuns, ARenameOf2000FilesKilledAtRandomPointsLeavesEveryRecordWithItsFile)
{
    constexpr int Files = 2000;
    const QString folder = base + "drawings/";
    makeRecorded(catalogue, folder, "f", Files);
    auto check = [&](const char *when) {
        SCOPED_TRACE(when);
        const QHash<QString, QString> rows = markers();
        EXPECT_EQ(rows.size(), Files);
        int misplaced = 0;
        for (int i = 0; i < Files; ++i) {
            const QString before = folder + numbered("f", i);
            const QString after = folder + numbered("r", i);
            const bool renamed = QFileInfo::exists(after);
            ASSERT_NE(renamed, QFileInfo::exists(before)) << "one name per file: " << i;
            if (rows.value(renamed ? after : before) != numbered("f", i))
                ++misplaced;
        }
        EXPECT_EQ(misplaced, 0) << "records that did not follow their files";
        EXPECT_EQ(openEntries(), 0);
    };

    int kills = 0;
    for (int round = 0; round < 20 && kills < 10; ++round) {
        const int left = int(QDir(folder).entryList({"f*.dwg"}, QDir::Files).size());
        if (left < 2)
            break;
        // A point in the first half of what is left: a run that the kill
        // misses renames every file that is left, and on a busy machine the
        // kill can come late.
        if (!killAfter({"rename", catalogue, folder}, uniform(0, (left - 1) / 2), uniform(0, 2000)))
            continue;
        ++kills;
        fileops::settleJournal(catalogue);
        check("after a kill");
        if (HasFatalFailure())
            return;
    }
    EXPECT_GE(kills, 5);
    // The last run goes to its end.
    QProcess rest;
    rest.start(QStringLiteral(SKETRA_JOURNALCHILD), {"rename", catalogue, folder});
    ASSERT_TRUE(rest.waitForFinished(240000));
    EXPECT_EQ(rest.exitCode(), 0);
    check("at the end");
    EXPECT_TRUE(QDir(folder).entryList({"f*.dwg"}, QDir::Files).isEmpty());
}

TEST_F(KilledRuns, APasteWithRecordsKilledAtRandomPointsLeavesEveryCopyWithItsRecordAndNoTemporary)
{
    constexpr int Files = 120;
    constexpr int Large = 60;  // a file whose copy takes a while
    const QString from = base + "from/";
    const QString to = base + "to/";
    QDir().mkpath(from);
    auto contentOf = [](int i) {
        return i == Large ? QByteArray(48 << 20, char('a' + i % 26)) : QByteArray(100 + 37 * i, char('a' + i % 26));
    };
    {
        catalogue::Catalogue c(catalogue);
        for (int i = 0; i < Files; ++i) {
            QFile f(from + numbered("s", i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(contentOf(i));
            record(c, from + numbered("s", i), QStringLiteral("from %1").arg(i));
        }
    }
    // Every second file is there already, with a record of its own.
    auto reset = [&] {
        QDir(to).removeRecursively();
        QDir().mkpath(to);
        sqlite::Database db = sqlite::Database::open(catalogue);
        sqlite::Statement gone = db.prepare("delete from dwc where Fname like ? || '%'");
        gone.bindText(1, to);
        gone.run();
        catalogue::Catalogue c(catalogue);
        for (int i = 0; i < Files; i += 2) {
            QFile f(to + numbered("s", i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("older " + QByteArray::number(i));
            record(c, to + numbered("s", i), QStringLiteral("older %1").arg(i));
        }
    };

    int kills = 0;
    for (int round = 0; round < 6; ++round) {
        reset();
        if (!killAfter({"paste", catalogue, from, to}, uniform(0, Files - 1), uniform(0, 20000)))
            continue;
        ++kills;
        SCOPED_TRACE(round);
        fileops::settleJournal(catalogue);
        const QHash<QString, QString> rows = markers();
        int wrong = 0;
        for (int i = 0; i < Files; ++i) {
            const QString target = to + numbered("s", i);
            const bool older = i % 2 == 0;
            QFile f(target);
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            QString expected;
            if (f.exists() && bytes == contentOf(i))
                expected = QStringLiteral("from %1").arg(i);  // the copy arrived: its source's record
            else if (older && bytes == "older " + QByteArray::number(i))
                expected = QStringLiteral("older %1").arg(i);  // left as it was, with its own
            else
                EXPECT_FALSE(f.exists()) << target.toStdString() << " is neither the copy nor as it was";
            if (rows.value(target) != expected)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "files whose record is not the one they should have";
        EXPECT_EQ(temporaries(to), QStringList());
        EXPECT_EQ(openEntries(), 0);
        // The sources keep theirs.
        for (int i = 0; i < Files; ++i)
            ASSERT_EQ(rows.value(from + numbered("s", i)), QStringLiteral("from %1").arg(i));
    }
    EXPECT_GE(kills, 3);
}

TEST_F(KilledRuns, ADeleteKilledAtRandomPointsLeavesEveryInfoFileInTheTrashWithItsFile)
{
    constexpr int Files = 300;
    // Where the trash is: not the RAM disk.
    const QString folder = dir.path() + "delete/";
    makeRecorded(catalogue, folder, "k", Files);
    const QString trash = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Trash/";
    // Another program, killed as it trashed a file of the same name as our
    // last one, left its info file empty: no kill below reaches our last
    // file, and that info file is never ours to take.
    const QString othersInfo = trash + "info/" + numbered("k", Files - 1) + ".trashinfo";
    QDir().mkpath(trash + "info");
    writeBytes(filenames::encodeName(othersInfo), "", 0600);
    int kills = 0;
    for (int round = 0; round < 12 && kills < 6; ++round) {
        const int left = int(QDir(folder).entryList(QDir::Files).size());
        if (left < 2)
            break;
        if (!killAfter({"delete", catalogue, folder}, uniform(0, left / 2), uniform(0, 3000)))
            continue;
        ++kills;
        SCOPED_TRACE(round);
        fileops::settleJournal(catalogue);
        EXPECT_TRUE(QFileInfo::exists(othersInfo)) << "another program's info file was taken";
        for (const QString &name : QDir(trash + "info").entryList(QDir::Files | QDir::Hidden)) {
            ASSERT_TRUE(name.endsWith(".trashinfo")) << name.toStdString() << " is a temporary";
            if (trash + "info/" + name != othersInfo) {
                EXPECT_TRUE(QFileInfo::exists(trash + "files/" + name.chopped(10))) << name.toStdString();
            }
        }
        const QHash<QString, QString> rows = markers();
        int wrong = 0;
        for (int i = 0; i < Files; ++i) {
            const QString path = folder + numbered("k", i);
            if (rows.contains(path) != QFileInfo::exists(path))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "records that did not follow their files";
        EXPECT_EQ(openEntries(), 0);
    }
    EXPECT_GE(kills, 3);
}

// ---- Settling, made by hand -----------------------------------------------------------------

// The change counter in the database file's header: every transaction that
// writes moves it on by one.
quint32 commitsOf(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = f.read(28);
    if (header.size() < 28)
        return 0;
    const auto byte = [&](int i) { return quint32(quint8(header[i])); };
    return byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27);
}

TEST(SettlingTheJournal, APasteOf2000FilesWithRecordsKilledAtTheEndIsSettledInOneCommit)
{
    constexpr int Files = 2000;
    test::TestDir dir;
    const QString catalogue = test::catalogueCopy(dir.path());
    const QString from = dir.mkdir("from");
    const QString to = dir.mkdir("to");
    QList<catalogue::JournalEntry> entries;
    {
        catalogue::Catalogue c(catalogue);
        sqlite::Transaction all(c.database());
        for (int i = 0; i < Files; ++i) {
            const QString source = from + numbered("s", i);
            const QString target = to + numbered("s", i);
            for (const QString &path : {source, target}) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(QByteArray::number(i));
            }
            c.writeRecord(source, {{Column::Fid, 1}, {Column::Fname, source}, {Column::F1, numbered("s", i)}});
            // Nothing was there before the copy.
            entries.append({catalogue::JournalEntry::Kind::Copy, source, target, to, std::nullopt});
        }
        all.commit();
        catalogue::Journal(c).open(entries);
    }
    const quint32 before = commitsOf(catalogue);
    fileops::settleJournal(catalogue);
    EXPECT_LE(commitsOf(catalogue) - before, 2u);
    catalogue::Catalogue c(catalogue);
    EXPECT_TRUE(catalogue::Journal(c).entries().isEmpty());
    int without = 0;
    for (int i = 0; i < Files; ++i) {
        const std::optional<catalogue::Record> r = c.find(to + numbered("s", i));
        if (!r || (*r)[Column::F1] != numbered("s", i))
            ++without;
    }
    EXPECT_EQ(without, 0) << "copies without their source's record";
}

TEST(SettlingTheJournal, ACopyTheCatalogueRefusesStaysForTheNextStartAndTheOthersAreSettled)
{
    test::TestDir dir;
    const QString catalogue = test::catalogueCopy(dir.path());
    const QString from = dir.mkdir("from");
    const QString to = dir.mkdir("to");
    QList<catalogue::JournalEntry> entries;
    {
        catalogue::Catalogue c(catalogue);
        for (int i = 0; i < 3; ++i) {
            for (const QString &folder : {from, to}) {
                QFile f(folder + numbered("s", i));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            }
            c.writeRecord(from + numbered("s", i),
                          {{Column::Fid, 1}, {Column::Fname, from + numbered("s", i)}, {Column::F1, numbered("s", i)}});
            entries.append({catalogue::JournalEntry::Kind::Copy, from + numbered("s", i), to + numbered("s", i), to,
                            std::nullopt});
        }
        catalogue::Journal(c).open(entries);
        c.database().execute("create trigger refuse before insert on dwc when new.Fname like '%s0001.dwg' "
                             "begin select raise(abort, 'refused'); end");
    }
    auto designers = [&] {
        catalogue::Catalogue c(catalogue);
        QStringList out;
        for (int i = 0; i < 3; ++i) {
            const std::optional<catalogue::Record> r = c.find(to + numbered("s", i));
            out << (r ? (*r)[Column::F1] : QStringLiteral("<none>"));
        }
        return out;
    };
    fileops::settleJournal(catalogue);
    EXPECT_EQ(designers(), QStringList({"s0000.dwg", "<none>", "s0002.dwg"}));
    {
        catalogue::Catalogue c(catalogue);
        const QList<catalogue::JournalEntry> left = catalogue::Journal(c).entries();
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(left[0].target, to + numbered("s", 1));
        c.database().execute("drop trigger refuse");
    }
    fileops::settleJournal(catalogue);
    EXPECT_EQ(designers(), QStringList({"s0000.dwg", "s0001.dwg", "s0002.dwg"}));
}

// Writes a file under a name given as bytes.
QByteArray infoText(const QByteArray &path)
{
    QByteArray encoded;
    for (const char c : path) {
        const auto b = quint8(c);
        if (b >= 0x20 && b < 0x7f)
            encoded += c;
        else
            encoded += '%' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
    }
    return "[Trash Info]\nPath=" + encoded + "\nDeletionDate=2026-12-18T01:49:03\n";
}

TEST(SettlingTheJournal, ADeleteKilledBeforeItsFilesReachedTheTrashLeavesNoInfoFileWithoutItsFile)
{
    test::TestDir dir;
    const QString catalogue = test::catalogueCopy(dir.path());
    const QByteArray folder = filenames::encodeName(dir.mkdir("drawings"));
    const QByteArray trash = qgetenv("XDG_DATA_HOME") + "/Trash/";
    QDir().mkpath(QString::fromLocal8Bit(trash + "info"));
    QDir().mkpath(QString::fromLocal8Bit(trash + "files"));
    const QByteArray info = trash + "info/";
    const QByteArray files = trash + "files/";

    // Files whose delete was under way: d0149.dwg while GIO wrote the text
    // of its info file, d0151.dwg just before that, d0150.dwg once the info
    // was written, and one named in GBK bytes (图.dwg) likewise. None reached
    // the trash; d0153.dwg after GLib had sized the temporary and before it
    // wrote it (zero bytes). And d0152.dwg, killed as d0151.dwg was, which
    // has gone from its folder since: whose its empty info file is, nothing
    // tells. Before the delete began, another program had left an empty
    // info file for a d0154.dwg of its own (killed as ours were); ours
    // took the next name and was killed as d0151.dwg was, while d0155.dwg,
    // which had the same bad luck, was not reached at all.
    const QByteArray writing = folder + "d0149.dwg";
    const QByteArray written = folder + "d0150.dwg";
    const QByteArray begun = folder + "d0151.dwg";
    const QByteArray gone = folder + "d0152.dwg";
    const QByteArray sized = folder + "d0153.dwg";
    const QByteArray next = folder + "d0154.dwg";
    const QByteArray unreached = folder + "d0155.dwg";
    const QByteArray gbk = folder + "\xcd\xbc.dwg";
    const QByteArray decoy = folder + "\xef\xbf\xbd.dwg";  // its U+FFFD spelling
    writeBytes(info + "d0154.dwg.trashinfo", "", 0600);
    writeBytes(info + "d0155.dwg.trashinfo", "", 0600);
    QList<catalogue::JournalEntry> entries;
    for (const QByteArray &path : {writing, written, begun, gone, sized, next, unreached, gbk}) {
        writeBytes(path, "drawing", 0600);
        entries.append(fileops::deleteEntryFor(filenames::toText(path)));
    }
    // An entry an earlier program wrote, which tells nothing of the trash
    // before: its empty info file may as well be another program's.
    const QByteArray older = folder + "d0156.dwg";
    writeBytes(older, "drawing", 0600);
    entries.append({catalogue::JournalEntry::Kind::Delete, filenames::toText(older), {}, {},
                    fileops::fileIdOf(filenames::toText(older))});
    ASSERT_EQ(::unlink(gone.constData()), 0);
    {
        catalogue::Catalogue c(catalogue);
        catalogue::Journal(c).open(entries);
    }
    writeBytes(info + "d0154.2.dwg.trashinfo", "", 0600);
    writeBytes(info + "d0156.dwg.trashinfo", "", 0600);
    writeBytes(info + "d0149.dwg.trashinfo", "", 0600);
    writeBytes(info + "d0149.dwg.trashinfo.CXXP03", infoText(writing), 0600);
    writeBytes(info + "d0151.dwg.trashinfo", "", 0600);
    writeBytes(info + "d0151.dwg.trashinfo.Q7ZK2A", "", 0600);
    writeBytes(info + "d0152.dwg.trashinfo", "", 0600);
    writeBytes(info + "d0153.dwg.trashinfo", "", 0600);
    writeBytes(info + "d0153.dwg.trashinfo.ZR8Q03", QByteArray(107, '\0'), 0600);
    // The trash held a d0150.dwg already, whole: ours took the next name.
    writeBytes(info + "d0150.dwg.trashinfo", infoText("/old/d0150.dwg"), 0600);
    writeBytes(files + "d0150.dwg", "older", 0600);
    writeBytes(info + "d0150.2.dwg.trashinfo", infoText(written), 0600);
    writeBytes(info + "\xcd\xbc.dwg.trashinfo", infoText(gbk), 0600);
    // What stays: another program's info file of the same name for another
    // file, whose own file is missing; one of the decoy's; an info file for
    // the same path whose file is in the trash; another program's
    // temporary.
    writeBytes(info + "d0149.2.dwg.trashinfo", infoText("/elsewhere/d0149.dwg"), 0600);
    writeBytes(info + "\xcd\xbc.2.dwg.trashinfo", infoText(decoy), 0600);
    writeBytes(info + "d0149.3.dwg.trashinfo", infoText(writing), 0600);
    writeBytes(files + "d0149.3.dwg", "trashed before", 0600);
    writeBytes(info + "x.dwg.trashinfo.AB12CD", infoText(folder + "x.dwg"), 0600);

    fileops::settleJournal(catalogue);

    for (const QByteArray &name :
         {QByteArray("d0149.dwg.trashinfo"), QByteArray("d0149.dwg.trashinfo.CXXP03"), QByteArray("d0150.2.dwg.trashinfo"),
          QByteArray("d0151.dwg.trashinfo"), QByteArray("d0151.dwg.trashinfo.Q7ZK2A"), QByteArray("d0153.dwg.trashinfo"),
          QByteArray("d0153.dwg.trashinfo.ZR8Q03"), QByteArray("d0154.2.dwg.trashinfo"), QByteArray("\xcd\xbc.dwg.trashinfo")})
        EXPECT_FALSE(there(info + name)) << name.toPercentEncoding().constData();
    for (const QByteArray &name :
         {QByteArray("d0149.2.dwg.trashinfo"), QByteArray("d0149.3.dwg.trashinfo"), QByteArray("d0150.dwg.trashinfo"),
          QByteArray("d0152.dwg.trashinfo"), QByteArray("d0154.dwg.trashinfo"), QByteArray("d0155.dwg.trashinfo"),
          QByteArray("d0156.dwg.trashinfo"), QByteArray("x.dwg.trashinfo.AB12CD"), QByteArray("\xcd\xbc.2.dwg.trashinfo")})
        EXPECT_TRUE(there(info + name)) << name.toPercentEncoding().constData();
    // The files never left: they stay, and the journal is settled.
    for (const QByteArray &path : {writing, written, begun, sized, next, unreached, older, gbk})
        EXPECT_TRUE(there(path));
    EXPECT_TRUE(there(files + "d0150.dwg"));
    EXPECT_TRUE(there(files + "d0149.3.dwg"));
    catalogue::Catalogue c(catalogue);
    EXPECT_TRUE(catalogue::Journal(c).entries().isEmpty());
}

} // namespace
} // namespace sketra
