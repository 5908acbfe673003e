// SPDX-License-Identifier: MIT
// IIS: FTP sites against a recording FTP service, and the machine without one.

#include "utility/core/log.h"
#include "utility/extras/iis.h"

#include "platform/codepage/codepage.h"
#include "testenv.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using brantel::CreateFTPSiteResult;
using brantel::IIS;
using sketra::test::TestDir;

// Answers from its list of children and records every change.
class RecordingService final : public ftpservice::Service {
public:
    // A throw stands for a service that cannot even be asked, as opposed to one that answers that
    // it is absent.
    bool available() override
    {
        if (throwOnAvailable)
            throw ftpservice::Failure(1, "test", "broken");
        return isAvailable;
    }
    // Created sites are not added to this list, so IIS sees exactly the children the test has set.
    std::vector<ftpservice::Child> children() override { return sites; }
    void createSite(const ftpservice::SiteSettings &site) override
    {
        // Thrown before the site is recorded, so created stays empty after a failed creation.
        if (failCreate)
            throw *failCreate;
        created.push_back(site);
    }
    void createVirtualDir(const QString &site, const ftpservice::VirtualDirSettings &dir) override
    {
        folders.emplace_back(site, dir);
    }
    void start(const QString &site) override { started << site; }
    // The state after a start, the same for whatever site is asked: 2 is running and 4 is stopped,
    // as in the children's state below.
    qint32 state(const QString &) override { return startsRunning ? 2 : 4; }

    bool isAvailable = true;
    bool throwOnAvailable = false;
    bool startsRunning = true;
    std::optional<ftpservice::Failure> failCreate;
    std::vector<ftpservice::Child> sites;
    std::vector<ftpservice::SiteSettings> created;
    std::vector<std::pair<QString, ftpservice::VirtualDirSettings>> folders;
    QStringList started;
};

// A binding is written "address:port:", and the default state 2 makes the site a running one.
ftpservice::Child site(const char *name, const char *binding, qint32 state = 2)
{
    return {QStringLiteral("IIsFtpServer"), QString::fromUtf8(name), {QString::fromUtf8(binding)}, state};
}

// The title gives the log its file name, iis.log, which report() reads. The service and the log
// are shared with every IIS object that create() makes.
class IISTest : public ::testing::Test {
protected:
    IISTest()
    {
        log->setPath(dir.path().chopped(1));
        log->setTitle("iis");
    }

    // port goes in as the wanted port and may come back changed, so it is a reference and the
    // tests check it after the call.
    CreateFTPSiteResult create(const char *ip, const char *caption, qint32 &port)
    {
        com::ComPtr<IIS> iis(new IIS({service, com::ComPtr<brantel::_Log>(log.get())}));
        return iis->CreateFTPSite(QString::fromUtf8(ip), QString::fromUtf8(caption), "图纸交换", port, dir.path("root"),
                                  dir.path("logs"));
    }
    QString report() const { return codepage::fromAnsi(sketra::test::readAll(dir.path("iis.log"))); }

    TestDir dir;
    std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();
    com::ComPtr<brantel::Log> log{new brantel::Log()};
};

TEST_F(IISTest, WithoutAServiceBothFoldersAreMadeAndNothingElse)
{
    com::ComPtr<IIS> iis(new IIS());
    EXPECT_FALSE(iis->FTPServiceInstalled());
    qint32 port = 21;
    // The folders are made before the service matters, parents included, and a closing slash on
    // the path does no harm.
    EXPECT_EQ(iis->CreateFTPSite("127.0.0.1", "Drawings", "", port, dir.path("a/root"), dir.path("b/logs/")),
              CreateFTPSiteResult::NoFTPService);
    EXPECT_TRUE(QFileInfo(dir.path("a/root")).isDir());
    EXPECT_TRUE(QFileInfo(dir.path("b/logs")).isDir());
    EXPECT_EQ(port, 21);

    // A service that says it is unavailable counts the same as having none: same result, no site
    // created and nothing logged.
    service->isAvailable = false;
    EXPECT_EQ(create("127.0.0.1", "Drawings", port), CreateFTPSiteResult::NoFTPService);
    EXPECT_TRUE(service->created.empty());
    EXPECT_TRUE(report().isEmpty());
}

TEST_F(IISTest, ANewSiteIsCreatedWithItsFolderAndStarted)
{
    // Another running site, but on another address and port, so it must not get in the way.
    service->sites = {site("Other", "10.0.0.2:21:")};
    qint32 port = 2121;
    EXPECT_EQ(create("10.0.0.1", "Drawings", port), CreateFTPSiteResult::Success);
    EXPECT_EQ(port, 2121);
    ASSERT_EQ(service->created.size(), 1u);
    const ftpservice::SiteSettings &s = service->created[0];
    EXPECT_EQ(s.name, "Drawings");
    EXPECT_EQ(s.serverBindings, QStringList{"10.0.0.1:2121:"});
    EXPECT_EQ(s.comment, "图纸交换");
    EXPECT_FALSE(s.allowAnonymous);
    EXPECT_TRUE(s.accessRead && s.accessWrite && s.dontLog);
    EXPECT_EQ(s.logFileDirectory, dir.path("logs"));
    // The site's files hang on a virtual folder named ROOT inside it, and that is where the root
    // path goes.
    ASSERT_EQ(service->folders.size(), 1u);
    EXPECT_EQ(service->folders[0].first, "Drawings");
    EXPECT_EQ(service->folders[0].second.name, "ROOT");
    EXPECT_EQ(service->folders[0].second.path, dir.path("root"));
    EXPECT_TRUE(service->folders[0].second.accessRead && service->folders[0].second.accessWrite);
    EXPECT_EQ(service->started, QStringList{"Drawings"});
    EXPECT_TRUE(QFileInfo(dir.path("root")).isDir());
}

// The numbers combine flags: 1 for a site that exists already, 2 for an address and port in use, 4
// for a new site that does not run. A conflict that also cannot start is 2 + 4 = 6; an existing
// stopped site gives 1 + 8 = 9.
TEST_F(IISTest, OneResultPerBranch)
{
    struct Case {
        const char *what;
        std::vector<ftpservice::Child> sites;
        bool startsRunning;
        qint32 result;
        qint32 portAfter;
    };
    // It has the wanted name but another class, so it must not be taken for an existing site: the
    // case expects 0 and a new site.
    const ftpservice::Child notASite{"IIsFtpInfo", "Drawings", {"1.1.1.1:1:"}, 4};
    // clang-format off
    const Case cases[] = {
        {"existing running site",  {site("Drawings", "10.0.0.1:2121:")},              true,  1, 2121},
        {"existing stopped site",  {site("Drawings", "10.0.0.1:2121:", 4)},           true,  9, 2121},
        {"conflict, cannot start", {site("Other", "10.0.0.1:21:")},                   false, 6, 21},
        {"conflict, starts anyway",{site("Other", "10.0.0.1:21:")},                   true,  0, 21},
        {"cannot start",           {site("Other", "10.0.0.1:2100:")},                 false, 4, 21},
        {"stopped site is no conflict", {site("Other", "10.0.0.1:21:", 4)},           false, 4, 21},
        {"other address",          {site("Other", "10.0.0.9:21:")},                   false, 4, 21},
        {"a child that is no site",{notASite},                                        true,  0, 21},
    };
    // clang-format on
    for (const Case &c : cases) {
        service->sites = c.sites;
        service->startsRunning = c.startsRunning;
        // All cases share one service; a site left from an earlier case would hide that this one
        // created none.
        service->created.clear();
        qint32 port = 21;
        EXPECT_EQ(qint32(create("10.0.0.1", "Drawings", port)), c.result) << c.what;
        // For an existing site the caller gets back that site's port: 21 goes in and 2121 comes
        // out. In the other cases it stays 21.
        EXPECT_EQ(port, c.portAfter) << c.what;
        // Odd results, 1 and 9, are the existing sites, and just there nothing may be created.
        EXPECT_EQ(service->created.empty(), (c.result & 1) != 0) << c.what;
    }
    EXPECT_TRUE(report().isEmpty());
}

TEST_F(IISTest, AFailureIsReportedAndAnsweredWithError)
{
    service->failCreate = ftpservice::Failure(-2147024713, "Active Directory", "对象已存在");
    qint32 port = 21;
    EXPECT_EQ(create("10.0.0.1", "Drawings", port), CreateFTPSiteResult::Error);
    // Only the end is compared; whatever the record has before this text is not checked.
    EXPECT_TRUE(report().endsWith(QStringLiteral(
        "\r\n错误发生在BrantelLib.FTP.CreateFTPSite\r\n错误号:-2147024713\r\n错误信息:对象已存在错误源:Active Directory\r\n\r\n")))
        << report().toStdString();

    // A site whose binding has no port cannot be read.
    service->failCreate.reset();
    service->sites = {site("Other", "10.0.0.1")};
    EXPECT_EQ(create("10.0.0.1", "Drawings", port), CreateFTPSiteResult::Error);
    EXPECT_TRUE(report().endsWith(QStringLiteral("错误号:9\r\n错误信息:Subscript out of range错误源:BrantelLib\r\n\r\n")))
        << report().toStdString();
    EXPECT_TRUE(service->created.empty());
}

TEST_F(IISTest, FTPServiceInstalledAnswersFalseForAnyError)
{
    com::ComPtr<IIS> iis(new IIS({service, com::ComPtr<brantel::_Log>(log.get())}));
    EXPECT_TRUE(iis->FTPServiceInstalled());
    // The same IIS object is used again: the service is asked on each call, and no earlier answer
    // is kept. Unlike in CreateFTPSite, the failure becomes a plain false and is not logged.
    service->throwOnAvailable = true;
    EXPECT_FALSE(iis->FTPServiceInstalled());
    EXPECT_TRUE(report().isEmpty());
}

} // namespace
