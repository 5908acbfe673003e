// SPDX-License-Identifier: MIT
#pragma once

#include "iiis.h"

#include "utility/core/ifile.h"
#include "utility/core/ilog.h"

#include "platform/ftpservice/ftpservice.h"

#include <memory>

namespace brantel {

// What IIS works through; tests give doubles.
struct IISBackends {
    std::shared_ptr<ftpservice::Service> service;
    // Receives CreateFTPSite's error report.
    com::ComPtr<_Log> reportLog;

    // No FTP service; the library's own log.
    static IISBackends defaults();
};

// Creates and starts FTP sites. Without an FTP service, which is the case on
// every Linux machine, CreateFTPSite makes the two folders and answers
// NoFTPService.
class IIS final : public com::Dispatch<_IIS> {
public:
    static constexpr com::Guid clsid = com::guid("{2c10b1b2-59e7-4f29-b6c3-a88fa5e9ff3b}");

    IIS();
    explicit IIS(IISBackends backends);

    CreateFTPSiteResult CreateFTPSite(const QString &IP, const QString &Caption, const QString &Comment, qint32 &Port,
                                      const QString &RootDirectory, const QString &LogFileDirectory) override;
    bool FTPServiceInstalled() override;

private:
    qint32 createSite(ftpservice::Service &service, const QString &IP, const QString &Caption, const QString &Comment,
                      qint32 &Port, const QString &RootDirectory, const QString &LogFileDirectory);

    IISBackends m_backends;
    com::ComPtr<_File> m_file; // created on first use
};

} // namespace brantel
