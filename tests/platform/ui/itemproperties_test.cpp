// SPDX-License-Identifier: MIT
// The file manager's properties window over D-Bus, on a private bus of the
// test's own with a fake file manager: the real session bus is never touched.

#include "platform/ui/itemproperties.h"

#include "testenv.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using sketra::test::TestDir;

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> calls;

public slots:
    void ShowItemProperties(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        calls << uris;
    }
};

// A bus daemon of this test's own: no service files, so nothing is started.
class PrivateBus {
public:
    explicit PrivateBus(const TestDir &dir)
    {
        const QString config = dir.write("bus.conf", QByteArray(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:tmpdir=") + QFile::encodeName(dir.path()) + QByteArray(
            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
            "</policy></busconfig>\n"));
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                        QStringLiteral("--nofork")});
        if (m_daemon.waitForStarted(10000) && m_daemon.waitForReadyRead(10000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    QString address;

private:
    QProcess m_daemon;
};

bool waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

TEST(FileUri, KeepsEveryByteOfTheName)
{
    EXPECT_EQ(ui::fileUri("/图纸/a b#1.dwg"), "file:///%E5%9B%BE%E7%BA%B8/a%20b%231.dwg");
    // A name whose bytes are not UTF-8 keeps them.
    EXPECT_EQ(ui::fileUri("/x/" + QString(QChar(char16_t(0xDCD6))) + ".dwg"), "file:///x/%D6.dwg");
    // The delimiters a URL's path may hold as they are are encoded too.
    EXPECT_EQ(ui::fileUri("/a!$&'()*+,;=:@%~-._b"), "file:///a%21%24%26%27%28%29%2A%2B%2C%3B%3D%3A%40%25~-._b");
    EXPECT_TRUE(ui::fileUri("rel.dwg").startsWith("file:///"));
    EXPECT_EQ(ui::fileUri(""), "");
    EXPECT_EQ(ui::fileUri(QString(QChar(0))), "");
}

TEST(FileManagerProperties, AsksTheFileManagerWhenOneAnswers)
{
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    TestDir dir;
    PrivateBus bus(dir);
    ASSERT_FALSE(bus.address.isEmpty());
    FakeFileManager fake;
    {
        QDBusConnection client = QDBusConnection::connectToBus(bus.address, "client");
        ASSERT_TRUE(client.isConnected());
        ui::FileManagerProperties properties(client);

        const QString drawing = dir.write("图 1.dwg");
        EXPECT_FALSE(properties.show(drawing)); // nobody on the bus

        QDBusConnection service = QDBusConnection::connectToBus(bus.address, "file manager");
        ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));
        ASSERT_TRUE(service.registerObject("/org/freedesktop/FileManager1", &fake, QDBusConnection::ExportAllSlots));

        EXPECT_TRUE(properties.show(drawing));
        ASSERT_TRUE(waitFor([&] { return !fake.calls.isEmpty(); }));
        EXPECT_EQ(fake.calls[0], QStringList({ui::fileUri(drawing)}));

        // GBK bytes in a name reach the file manager as they are.
        const QByteArray raw = QFile::encodeName(dir.path()) + "\xD6\xD0.dwg";
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_TRUE(properties.show(dir.path() + QChar(char16_t(0xDCD6)) + QChar(char16_t(0xDCD0)) + ".dwg"));
        ASSERT_TRUE(waitFor([&] { return fake.calls.size() == 2; }));
        EXPECT_TRUE(fake.calls[1].value(0).endsWith("/%D6%D0.dwg"));

        // A name that is not there is nobody's business.
        EXPECT_FALSE(properties.show(dir.path("missing.dwg")));
        service.unregisterObject("/org/freedesktop/FileManager1");
    }
    QDBusConnection::disconnectFromBus("client");
    QDBusConnection::disconnectFromBus("file manager");
}

} // namespace

#include "itemproperties_test.moc"
