// SPDX-License-Identifier: MIT
#pragma once
// The machine's FTP service seen as a container of sites: what a program
// needs to list, create and start FTP sites.
//
// No FTP server on Linux offers such an administration interface, so the
// default service is absent: it says so and refuses every change. Tests put
// a double in its place, so no test ever touches a real server.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <exception>
#include <vector>

namespace ftpservice {

// What a call of the service throws when it fails.
struct Failure : std::exception {
    qint32 number = 0;
    QString source;
    QString description;

    Failure(qint32 number, QString source, QString description)
        : number(number), source(std::move(source)), description(std::move(description)) {}
    const char *what() const noexcept override { return "FTP service failure"; }
};

// The class name of a site among the container's children.
inline constexpr char16_t kSiteClass[] = u"IIsFtpServer";
// The class name of a site's folder.
inline constexpr char16_t kVirtualDirClass[] = u"IIsFtpVirtualDir";

// A child of the container.
struct Child {
    QString className;
    QString name;
    QStringList serverBindings; // "address:port:host"
    qint32 state = 0;           // 1 starting, 2 started, 3 stopping, 4 stopped, 5-7 pausing, paused, continuing
};

struct SiteSettings {
    QString name;
    QStringList serverBindings;
    QString comment;
    bool allowAnonymous = false;
    bool accessRead = false;
    bool accessWrite = false;
    bool dontLog = false;
    QString logFileDirectory;
};

struct VirtualDirSettings {
    QString name;
    QString path;
    bool accessRead = false;
    bool accessWrite = false;
};

class Service {
public:
    virtual ~Service() = default;
    // Whether the service can be reached at all; never throws.
    virtual bool available() = 0;
    // The others throw Failure.
    virtual std::vector<Child> children() = 0;
    virtual void createSite(const SiteSettings &site) = 0;
    virtual void createVirtualDir(const QString &site, const VirtualDirSettings &dir) = 0;
    virtual void start(const QString &site) = 0;
    virtual qint32 state(const QString &site) = 0;
};

// No FTP service on this machine.
class AbsentService final : public Service {
public:
    bool available() override { return false; }
    std::vector<Child> children() override;
    void createSite(const SiteSettings &site) override;
    void createVirtualDir(const QString &site, const VirtualDirSettings &dir) override;
    void start(const QString &site) override;
    qint32 state(const QString &site) override;
};

} // namespace ftpservice
