// SPDX-License-Identifier: MIT
#pragma once
// `_IIS`: FTP sites on the local machine's FTP service. Members are declared
// in slot order (slot 7 first).

#include "platform/com/collection.h"

namespace brantel {

// CreateFTPSite's result; the bits are combined.
enum class CreateFTPSiteResult : qint32 {
    Success = 0,
    AlreadyExist = 1,
    PortAndIPInUse = 2,
    CanNotStart = 4,
    Stopped = 8,
    NoFTPService = 16,
    Error = 32,
};

// A site's state as the service reports it.
enum class WebSiteState : qint32 {
    Starting = 1,
    Started = 2,
    Stopping = 3,
    Stopped = 4,
    Pausing = 5,
    Paused = 6,
    Continuing = 7,
};

class _IIS : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{577437dd-fec2-4b02-b52b-86985ec19685}");
    static constexpr const char *interfaceName = "_IIS";
    static const com::InterfaceInfo &typeInfo();

    virtual CreateFTPSiteResult CreateFTPSite(const QString &IP, const QString &Caption, const QString &Comment,
                                              qint32 &Port, const QString &RootDirectory,
                                              const QString &LogFileDirectory) = 0; // 7
    virtual bool FTPServiceInstalled() = 0;                                         // 8

protected:
    ~_IIS() = default;
};

} // namespace brantel
