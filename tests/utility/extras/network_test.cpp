// SPDX-License-Identifier: MIT
// Network: names to addresses and back, on this machine's own names only, and
// the reading of a dotted address text.

#include "utility/extras/addressbytes.h"
#include "utility/extras/network.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using brantel::Network;
using brantel::addressBytes;

TEST(NetworkTest, AddressTextsAreReadFieldByField)
{
    struct Case {
        QString text;
        std::optional<QByteArray> bytes;
    };
    const QString fiftyOneFields = QStringLiteral("2.").repeated(50) + QStringLiteral("2");
    // clang-format off
    const Case cases[] = {
        {"127.0.0.1",      QByteArray("\x7f\x00\x00\x01", 4)},
        {" 10.0.0.1 ",     QByteArray("\x0a\x00\x00\x01", 4)},
        {"10.0.0.1abc",    QByteArray("\x0a\x00\x00\x01", 4)}, // the reading stops at the letter
        {"10.0.0",         QByteArray("\x0a\x00\x00", 3)},
        {"1..2",           QByteArray("\x01\x00\x02", 3)},     // a field without digits is 0
        {"",               QByteArray("\x00", 1)},
        {"255.255.255.255",QByteArray("\xff\xff\xff\xff", 4)},
        {"300.1.1.1",      std::nullopt},
        {"1.2.3.256",      std::nullopt},
        {"32767",          std::nullopt},                      // the largest field that fits 16 bits
        {"00000000032767", std::nullopt},
        {fiftyOneFields,   QByteArray(51, '\x02')},
        {fiftyOneFields + ".300", std::nullopt},               // a 52nd field too large is never stored
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(addressBytes(c.text), c.bytes) << c.text.toStdString();
}

// Malformed texts fail the call with the run-time errors callers trap: a
// field past 16 bits overflows (6), a 52nd field finds no room (9).
TEST(NetworkTest, MalformedAddressesFailTheCall)
{
    com::ComPtr<Network> net(new Network());
    const std::pair<QString, qint32> cases[] = {
        {"32768", 6},
        {"99999", 6},
        {"1.2.3.4294967297", 6},
        {"40000.1.1.1", 6},
        {QStringLiteral("1.").repeated(51) + "1", 9},
        {QStringLiteral("1.").repeated(59) + "1", 9},
        {QStringLiteral("1.").repeated(51) + "99999", 6}, // the field overflows before it is stored
    };
    for (const auto &[text, number] : cases) {
        try {
            const QString name = net->IP2ComputerName(text);
            ADD_FAILURE() << text.toStdString() << " gave " << name.toStdString();
        } catch (const com::Error &e) {
            EXPECT_EQ(e.number, number) << text.toStdString();
            EXPECT_EQ(e.source, "BrantelLib");
        }
    }
}

// What the system's resolver says of an address, from outside the library.
QString hostsName(const QString &address)
{
    QProcess p;
    p.start(QStringLiteral("getent"), {QStringLiteral("hosts"), address});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    const QStringList fields = QString::fromUtf8(p.readAllStandardOutput()).simplified().split(u' ');
    return fields.size() > 1 ? fields[1] : QString();
}

TEST(NetworkTest, TheLoopbackNameAndAddress)
{
    com::ComPtr<Network> net(new Network());
    EXPECT_EQ(net->ComputerName2IP("localhost"), "127.0.0.1");
    const QString name = hostsName("127.0.0.1");
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(net->IP2ComputerName(" 127.0.0.1 "), name);
    EXPECT_EQ(net->IP2ComputerName("127.0.0.1xyz"), name);
}

TEST(NetworkTest, TextsThatAreNoAddressFindNoHost)
{
    com::ComPtr<Network> net(new Network());
    // None of these reaches the resolver: a field too large, too few bytes.
    for (const QString &text : {QStringLiteral("300.1.1.1"), QStringLiteral("10.0.0"), QString()})
        EXPECT_EQ(net->IP2ComputerName(text), QString()) << text.toStdString();
    EXPECT_EQ(net->ComputerName2IP(QString()), QString());
}

} // namespace
