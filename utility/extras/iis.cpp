// SPDX-License-Identifier: MIT
// IIS: the type information and the creation of an FTP site.

#include "iis.h"

#include "platform/com/error.h"
#include "utility/core/errorreport.h"
#include "utility/core/file.h"
#include "utility/core/log.h"
#include "utility/core/errors.h"

#include "platform/com/binding.h"

#include <limits>

namespace brantel {

const com::InterfaceInfo &_IIS::typeInfo()
{
    using com::get;
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_IIS", _IIS::iid, {
        //                               slot dispatch id  name                   parameters
        method<&_IIS::CreateFTPSite>     (7,  0x60030002, "CreateFTPSite",       {"IP", "Caption", "Comment", "Port", "RootDirectory", "LogFileDirectory"}),
        get<&_IIS::FTPServiceInstalled>  (8,  0x68030000, "FTPServiceInstalled"),
    }, {}};
    // clang-format on
    return info;
}

IISBackends IISBackends::defaults()
{
    return {std::make_shared<ftpservice::AbsentService>(), com::ComPtr<_Log>(new Log())};
}

IIS::IIS() : IIS(IISBackends::defaults()) {}

IIS::IIS(IISBackends backends) : m_backends(std::move(backends)) {}

namespace {

constexpr qint32 bit(CreateFTPSiteResult r) { return qint32(r); }

bool isSite(const ftpservice::Child &c) { return c.className == QStringView(ftpservice::kSiteClass); }

bool isStopped(const ftpservice::Child &c) { return c.state == qint32(WebSiteState::Stopped); }

// The errors a Basic caller meets in reading a binding: a list or text with
// too few parts, a port that is no number or too large.
[[noreturn]] void subscriptOutOfRange()
{
    throw runtimeError(RuntimeError::SubscriptOutOfRange);
}

// The address and port of a site's first binding, "address:port:host".
std::pair<QString, qint32> firstBinding(const ftpservice::Child &site)
{
    if (site.serverBindings.isEmpty())
        subscriptOutOfRange();
    const QStringList parts = site.serverBindings.front().split(u':');
    if (parts.size() < 2)
        subscriptOutOfRange();
    bool ok = false;
    const qint64 port = parts[1].trimmed().toLongLong(&ok);
    if (!ok)
        throw runtimeError(RuntimeError::TypeMismatch);
    if (port < std::numeric_limits<qint32>::min() || port > std::numeric_limits<qint32>::max())
        throw runtimeError(RuntimeError::Overflow);
    return {parts[0], qint32(port)};
}

} // namespace

bool IIS::FTPServiceInstalled()
{
    try {
        return m_backends.service && m_backends.service->available();
    } catch (...) {
        // The member answers only yes or no: a service that cannot even be
        // asked is one the caller cannot use, and CreateFTPSite, which the
        // caller goes on to, reports the failure with its reason.
        return false;
    }
}

CreateFTPSiteResult IIS::CreateFTPSite(const QString &IP, const QString &Caption, const QString &Comment,
                                       qint32 &Port, const QString &RootDirectory, const QString &LogFileDirectory)
{
    CaughtError caught;
    try {
        // The folders come first, whether or not there is a service to use them.
        if (!m_file)
            m_file = com::ComPtr<_File>(new File());
        m_file->MakeDir(RootDirectory);
        m_file->MakeDir(LogFileDirectory);
        if (!FTPServiceInstalled())
            return CreateFTPSiteResult::NoFTPService;
        return static_cast<CreateFTPSiteResult>(
            createSite(*m_backends.service, IP, Caption, Comment, Port, RootDirectory, LogFileDirectory));
    } catch (const ftpservice::Failure &f) {
        caught = {f.number, f.source, f.description};
    } catch (const com::Error &e) {
        caught = caughtError(e);
    } catch (const std::exception &e) {
        caught = {qint32(com::E_FAIL), Log::libraryTitle(), com::errorText(e)};
    }
    // Reported to the object's log and cleared: the caller sees only the result.
    if (m_backends.reportLog)
        m_backends.reportLog->Append(errorReport(ReportingMember::IISCreateFTPSite, caught), caught.number);
    return CreateFTPSiteResult::Error;
}

qint32 IIS::createSite(ftpservice::Service &service, const QString &IP, const QString &Caption,
                       const QString &Comment, qint32 &Port, const QString &RootDirectory,
                       const QString &LogFileDirectory)
{
    const QString binding = IP + u':' + QString::number(Port) + u':';
    const std::vector<ftpservice::Child> children = service.children();

    // A site of that name is left as it is; the caller learns its port.
    for (const ftpservice::Child &c : children) {
        if (isSite(c) && c.name == Caption) {
            Port = firstBinding(c).second;
            return bit(CreateFTPSiteResult::AlreadyExist) | (isStopped(c) ? bit(CreateFTPSiteResult::Stopped) : 0);
        }
    }

    // Another running site on the same address and port may keep the new one
    // from starting; that only matters when it does.
    qint32 marks = 0;
    for (const ftpservice::Child &c : children) {
        if (!isSite(c) || c.name == Caption || isStopped(c))
            continue;
        const auto [address, port] = firstBinding(c);
        if (address == IP && port == Port)
            marks |= bit(CreateFTPSiteResult::PortAndIPInUse);
    }

    ftpservice::SiteSettings site;
    site.name = Caption;
    site.serverBindings = {binding};
    site.comment = Comment;
    site.allowAnonymous = false;
    site.accessWrite = true;
    site.accessRead = true;
    site.dontLog = true;
    site.logFileDirectory = LogFileDirectory;
    service.createSite(site);
    service.createVirtualDir(Caption, {QStringLiteral("ROOT"), RootDirectory, true, true});

    service.start(Caption);
    if (service.state(Caption) == qint32(WebSiteState::Stopped))
        return marks | bit(CreateFTPSiteResult::CanNotStart);
    return bit(CreateFTPSiteResult::Success);
}

} // namespace brantel
