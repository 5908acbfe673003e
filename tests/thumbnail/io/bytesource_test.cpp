// SPDX-License-Identifier: MIT
// A file opened after one look at its name: what it holds is read, and a
// name swapped since for something that cannot be read at an offset is
// refused at once.

#include "thumbnail/io/bytesource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using thumbnail::FileSource;

class OpenSeen : public testing::Test {
protected:
    QByteArray path(const char *name) const { return QFile::encodeName(m_dir.filePath(QLatin1String(name))); }
    QByteArray file(const char *name, const QByteArray &bytes) const
    {
        QFile f(m_dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    QTemporaryDir m_dir;
};

TEST_F(OpenSeen, AFileIsReadAsLongAsItWasSeen)
{
    const QByteArray name = file("a.dwg", "0123456789");
    const auto whole = FileSource::openSeen(name, 10);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->head(), "0123456789");
    // Grown since the look: what was seen is what is read.
    const auto part = FileSource::openSeen(name, 4);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->size(), 4);
    EXPECT_EQ(part->head(), "0123");
    // Shrunk since the look: refused, as a file cut short.
    EXPECT_FALSE(FileSource::openSeen(name, 11));
    EXPECT_FALSE(FileSource::openSeen(path("gone.dwg"), 10));
}

// What the name may have become between the look and the opening: nothing
// of it is read, and nothing waits (a FIFO without a writer would stall an
// opening that waits, and a read of it).
TEST_F(OpenSeen, ANameSwappedForWhatCannotBeReadAtAnOffsetIsRefused)
{
    ASSERT_EQ(::mkfifo(path("fifo.dwg").constData(), 0600), 0);
    ASSERT_EQ(::mkdir(path("folder.dwg").constData(), 0700), 0);
    for (const char *name : {"fifo.dwg", "folder.dwg"}) {
        for (const qint64 seen : {qint64(0), qint64(100)}) {
            SCOPED_TRACE(testing::Message() << name << " seen as " << seen << " bytes");
            EXPECT_FALSE(FileSource::openSeen(path(name), seen));
        }
    }
}

} // namespace
